// SPDX-License-Identifier: GPL-3.0-or-later
// What is at a path, as every reader of a file that the user can replace
// looks at it first: a link is followed to what it leads to, what cannot be
// looked at keeps the system's reason, and a file is named by its target.

#include "paths/node.h"
#include "tests/support/warnings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillet;

// Builds one filesystem object for each table row in a fresh temporary folder, looks at it through
// nodeAt(), and checks the kind and errno it gives against the row. The row's `made` string is
// what ties the table to the code that builds the object, so the two must match word for word. A
// separate test compares the device and inode found through a link with what stat() gives for the
// target. NodeKind is declared as a metatype because the table carries it as a column.
Q_DECLARE_METATYPE(quillet::NodeKind)

class NodeTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each data row, not once per test function.
    void init() { testing::failOnStrayWarnings(); }
    void followsLinksAndKeepsTheReason_data();
    void followsLinksAndKeepsTheReason();
    void aLinkNamesTheFileItLeadsTo();
};

void NodeTest::followsLinksAndKeepsTheReason_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<NodeKind>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("notAFile");
    QTest::newRow("nothing there") << "nothing" << NodeKind::Missing << ENOENT << false;
    QTest::newRow("a file") << "file" << NodeKind::File << 0 << false;
    QTest::newRow("a FIFO, through a link") << "link to fifo" << NodeKind::Fifo << 0 << true;
    QTest::newRow("a folder") << "folder" << NodeKind::Directory << 0 << true;
    // The errno is the same as for an empty path, so ENOENT alone cannot tell the two rows apart;
    // the kind does, and isNotAFile() differs with it.
    QTest::newRow("a link to nothing") << "dangling link" << NodeKind::DanglingLink << ENOENT << true;
    QTest::newRow("a loop of links") << "link loop" << NodeKind::LinkLoop << ELOOP << true;
    QTest::newRow("a file where a folder should be: cannot be looked at")
        << "file on the way" << NodeKind::Unreachable << ENOTDIR << false;
    QTest::newRow("a folder that cannot be searched") << "unsearchable" << NodeKind::Unreachable << EACCES << false;
}

void NodeTest::followsLinksAndKeepsTheReason()
{
    QFETCH(QString, made);
    QFETCH(NodeKind, kind);
    QFETCH(int, error);
    QFETCH(bool, notAFile);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("it"));
    const QString other = folder.filePath(QStringLiteral("other"));
    const auto writeAt = [](const QString& at) {
        QFile file(at);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    // "nothing" has no branch here: the path is left empty on purpose. A misspelt `made` would
    // fall through the same way.
    if (made == QLatin1String("file")) {
        QVERIFY(writeAt(path));
    } else if (made == QLatin1String("link to fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(other).constData(), 0600), 0);
        QVERIFY(QFile::link(other, path));
    } else if (made == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (made == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(other, path));
    } else if (made == QLatin1String("link loop")) {
        // `it` leads to `other` and `other` back to `it`, so following either never ends and the
        // system gives up with ELOOP.
        QVERIFY(QFile::link(other, path));
        QVERIFY(QFile::link(path, other));
    } else if (made == QLatin1String("file on the way")) {
        QVERIFY(writeAt(other));
        path = other + QStringLiteral("/it");
    } else if (made == QLatin1String("unsearchable")) {
        // Root may search a folder whatever its mode, so EACCES would not come up.
        if (geteuid() == 0) {
            QSKIP("permissions do not bind root");
        }
        QVERIFY(QDir().mkdir(other));
        // Looking up a name inside a folder takes its execute permission; read and write alone
        // give EACCES, whether or not `it` exists.
        QVERIFY(QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner));
        path = other + QStringLiteral("/it");
    }
    const Node node = nodeAt(path);
    if (made == QLatin1String("unsearchable")) {
        QVERIFY(QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QCOMPARE(node.kind, kind);
    QCOMPARE(node.error, error);
    QCOMPARE(nodeKind(path), kind);
    QCOMPARE(isNotAFile(kind), notAFile);
}

// The catalogue tells the file it opened from one put in its place by this.
void NodeTest::aLinkNamesTheFileItLeadsTo()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("file"));
    const QString link = folder.filePath(QStringLiteral("link"));
    QFile made(file);
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    QVERIFY(QFile::link(file, link));
    struct stat target {};
    // Taken from the file's own path, so these are the target's numbers; the link has an inode of
    // its own, which would not match.
    QCOMPARE(stat(QFile::encodeName(file).constData(), &target), 0);
    const Node node = nodeAt(link);
    QCOMPARE(node.kind, NodeKind::File);
    QCOMPARE(node.device, target.st_dev);
    QCOMPARE(node.inode, target.st_ino);
}

QTEST_GUILESS_MAIN(NodeTest)
#include "tst_node.moc"
