// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/directory.h"
#include "tests/support/pickerdirectory.h"
#include "tests/support/warnings.h"
#include "views/directorylist.h"
#include "views/filelist.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

QStringList texts(const DirectoryList& list)
{
    QStringList shown;
    for (int row = 0; row < list.count(); ++row) {
        shown += list.item(row)->text();
    }
    return shown;
}

// Shows `directory` in `list` as the window does: read once, its
// subdirectories given to the list, its ancestors from `volume` down.
void show(DirectoryList& list, const QByteArray& directory, const QByteArray& volume)
{
    list.showDirectory(directory, volume, readDirectory(directory).subdirectories);
}

void show(DirectoryList& list, const QString& directory, const QString& volume)
{
    show(list, QFile::encodeName(directory), QFile::encodeName(volume));
}

// A list as the window drives it: each directory the list opens is read and
// shown, on the same volume.
struct Followed {
    DirectoryList list{nullptr};
    QByteArray volume;
    QSignalSpy opened{&list, &DirectoryList::opened};

    explicit Followed(const QString& volumeRoot)
        : volume(QFile::encodeName(volumeRoot))
    {
        QObject::connect(&list, &DirectoryList::opened, &list,
                         [this](const QByteArray& directory) { show(list, directory, volume); });
    }
};

// A volume "vol" holding a/b, where b has the subdirectories z and m, a
// hidden one and a file.
struct Tree {
    QTemporaryDir root;
    QString volume;
    QString b;

    bool make()
    {
        volume = root.path() + QStringLiteral("/vol");
        b = volume + QStringLiteral("/a/b");
        return root.isValid() && QDir().mkpath(b + QStringLiteral("/z")) && QDir().mkpath(b + QStringLiteral("/m"))
               && QDir().mkpath(b + QStringLiteral("/.hidden")) && makeFile(b, "file.txt");
    }
};

} // namespace

class TestDirectoryList : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void showsAncestorsFromTheVolumeThenSubdirectories_data();
    void showsAncestorsFromTheVolumeThenSubdirectories();
    void showsTheRootVolumeFromItsRoot();
    void opensBySelectionAndEnterOrDoubleClick();
    void showingNothingLeavesItEmpty();
    void opensADirectoryWhoseNameIsNotUtf8();
    void rowsAreAboutAsTallAsTheFileLists();
};

void TestDirectoryList::showsAncestorsFromTheVolumeThenSubdirectories_data()
{
    QTest::addColumn<QString>("directory"); // below the temporary folder
    QTest::addColumn<QString>("volume");    // likewise; "/" stays "/"
    QTest::addColumn<QStringList>("belowVolume");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("currentRow"); // the directory itself, last of the ancestors

    QTest::newRow("directory deep in the volume") << "/vol/a/b"
                                                  << "/vol" << QStringList{"a", "b", "m", "z"} << "/vol/a/b" << 2;
    QTest::newRow("the volume's root itself") << "/vol"
                                              << "/vol" << QStringList{"a"} << "/vol" << 0;
    QTest::newRow("an empty directory") << "/vol/a/b/m"
                                        << "/vol" << QStringList{"a", "b", "m"} << "/vol/a/b/m" << 3;
}

void TestDirectoryList::showsAncestorsFromTheVolumeThenSubdirectories()
{
    QFETCH(QString, directory);
    QFETCH(QString, volume);
    QFETCH(QStringList, belowVolume);
    QFETCH(QString, path);
    QFETCH(int, currentRow);
    Tree tree;
    QVERIFY(tree.make());
    DirectoryList list(nullptr);
    const QSignalSpy opened(&list, &DirectoryList::opened);

    show(list, tree.root.path() + directory, tree.root.path() + volume);

    QCOMPARE(texts(list), QStringList{tree.volume} + belowVolume);
    QCOMPARE(list.path(), tree.root.path() + path);
    QCOMPARE(list.currentRow(), currentRow);
    // What the window shows is no opening: drivedir_Change does not run again.
    QCOMPARE(opened.count(), 0);
}

void TestDirectoryList::showsTheRootVolumeFromItsRoot()
{
    DirectoryList list(nullptr);
    const DirectoryContents root = readDirectory("/");
    list.showDirectory("/", "/", root.subdirectories);
    QCOMPARE(list.item(0)->text(), QStringLiteral("/"));
    QCOMPARE(list.currentRow(), 0);
    QStringList rootSubdirectories;
    for (const Subdirectory& subdirectory : root.subdirectories) {
        rootSubdirectories += subdirectory.displayName;
    }
    QCOMPARE(texts(list).mid(1), rootSubdirectories);
}

void TestDirectoryList::opensBySelectionAndEnterOrDoubleClick()
{
    Tree tree;
    QVERIFY(tree.make());
    Followed followed(tree.volume);
    DirectoryList& list = followed.list;
    QSignalSpy& opened = followed.opened;
    list.resize(200, 300);
    show(list, tree.b, tree.volume);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // Enter on a subdirectory goes down into it.
    list.setCurrentRow(3);
    QCOMPARE(list.currentItem()->text(), QStringLiteral("m"));
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toByteArray(), QFile::encodeName(tree.b + QStringLiteral("/m")));
    QCOMPARE(list.path(), tree.b + QStringLiteral("/m"));
    QCOMPARE(texts(list), (QStringList{tree.volume, "a", "b", "m"}));

    // A double-click on an ancestor goes back up to it.
    // The first click of a double-click is an ordinary one: it only selects.
    const QPoint ancestor = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, ancestor);
    QCOMPARE(opened.count(), 1);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, ancestor);
    QCOMPARE(opened.count(), 2);
    QCOMPARE(list.path(), tree.volume + QStringLiteral("/a"));
    QCOMPARE(texts(list), (QStringList{tree.volume, "a", "b"}));

    // Opening the directory already shown changes nothing.
    QTest::keyClick(&list, Qt::Key_Enter);
    QCOMPARE(opened.count(), 2);
}

void TestDirectoryList::showingNothingLeavesItEmpty()
{
    Tree tree;
    QVERIFY(tree.make());
    DirectoryList list(nullptr);
    show(list, tree.b, tree.volume);
    const QSignalSpy opened(&list, &DirectoryList::opened);

    // No volume could be read: the window shows no directory at all.
    list.showDirectory({}, {}, {});
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.path(), QString());
    QCOMPARE(list.encodedPath(), QByteArray());
    QCOMPARE(opened.count(), 0);

    // And a directory again after that.
    show(list, tree.b, tree.volume);
    QCOMPARE(list.path(), tree.b);
}

void TestDirectoryList::opensADirectoryWhoseNameIsNotUtf8()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    Followed followed(fixture.path());
    DirectoryList& list = followed.list;
    show(list, fixture.path(), fixture.path());
    QCOMPARE(texts(list), QStringList{fixture.path()} + PickerDirectory::subdirectories());

    // The bytes, not the shown path, are what it opens (the window's test
    // follows them on to the file list).
    list.setCurrentRow(3);
    emit list.itemActivated(list.currentItem());
    QCOMPARE(followed.opened.at(0).at(0).toByteArray(), QFile::encodeName(fixture.path()) + "/\xff\xfe");
    QCOMPARE(list.encodedPath(), QFile::encodeName(fixture.path()) + "/\xff\xfe");
    QCOMPARE(list.path(), fixture.path() + QLatin1Char('/') + QFile::decodeName("\xff\xfe"));
    QCOMPARE(texts(list), (QStringList{fixture.path(), QFile::decodeName("\xff\xfe")}));

    // Its ancestor opens by its bytes too.
    emit list.itemActivated(list.item(0));
    QCOMPARE(list.encodedPath(), QFile::encodeName(fixture.path()));
}

void TestDirectoryList::rowsAreAboutAsTallAsTheFileLists()
{
    Tree tree;
    QVERIFY(tree.make());
    DirectoryList directories(nullptr);
    FileList files(nullptr);
    // One reading, split between the two lists as the window splits it.
    const QByteArray b = QFile::encodeName(tree.b);
    DirectoryContents contents = readDirectory(b);
    directories.showDirectory(b, QFile::encodeName(tree.volume), contents.subdirectories);
    files.showFiles(b, std::move(contents.files));

    QCOMPARE(directories.iconSize(), QSize(16, 16));
    QVERIFY(!directories.item(0)->icon().isNull());
    // A row with an icon gets the style's margin around it, two pixels here.
    const int tallest = std::max(files.sizeHintForRow(0), directories.iconSize().height()) + 2;
    QVERIFY2(directories.sizeHintForRow(0) <= tallest, qPrintable(QString::number(directories.sizeHintForRow(0))));
    // The form sizes the list by its rows: six of them fit whole.
    QVERIFY(directories.heightForRows(6) >= 6 * directories.sizeHintForRow(0) + 2 * directories.frameWidth());
}

QTEST_MAIN(TestDirectoryList)
#include "tst_directorylist.moc"
