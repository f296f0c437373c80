#include "composer/directorylist.h"
#include "composer/filelist.h"
#include "platform/directory.h"
#include "tests/support/pickerdirectory.h"
#include "tests/support/warnings.h"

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

// The chain a list shows for `path` when its volume is "/": "/", then each
// component.
QStringList chainFromRoot(const QString& path)
{
    return QStringList{QStringLiteral("/")} + path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// A volume "vol" holding a/b, where b has the subdirectories z and m, a
// hidden one and a file; beside it "volume2/x", whose name starts with the
// volume's.
struct Tree {
    QTemporaryDir root;
    QString volume;
    QString b;

    bool make()
    {
        volume = root.path() + QStringLiteral("/vol");
        b = volume + QStringLiteral("/a/b");
        return root.isValid() && QDir().mkpath(b + QStringLiteral("/z")) && QDir().mkpath(b + QStringLiteral("/m"))
               && QDir().mkpath(b + QStringLiteral("/.hidden"))
               && QDir().mkpath(root.path() + QStringLiteral("/volume2/x")) && makeFile(b, "file.txt");
    }
};

} // namespace

class TestDirectoryList : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void showsAncestorsFromTheVolumeThenSubdirectories_data();
    void showsAncestorsFromTheVolumeThenSubdirectories();
    void tellsEachChangeOfPathOnce();
    void opensBySelectionAndEnterOrDoubleClick();
    void clearPathShowsNothing();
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
    QTest::newRow("dots and a trailing slash cleaned") << "/vol/a/./z/../b/"
                                                       << "/vol/" << QStringList{"a", "b", "m", "z"} << "/vol/a/b" << 2;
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

    list.setPath(tree.root.path() + directory, tree.root.path() + volume);

    QCOMPARE(texts(list), QStringList{tree.volume} + belowVolume);
    QCOMPARE(list.path(), tree.root.path() + path);
    QCOMPARE(list.currentRow(), currentRow);
}

void TestDirectoryList::tellsEachChangeOfPathOnce()
{
    Tree tree;
    QVERIFY(tree.make());
    DirectoryList list(nullptr);
    QSignalSpy changed(&list, &DirectoryList::pathChanged);

    list.setPath(tree.b, tree.volume);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.takeFirst().at(0).toString(), tree.b);

    // The same path reads the directory afresh but is no change.
    QVERIFY(QDir().mkdir(tree.b + QStringLiteral("/c")));
    list.setPath(tree.b, tree.volume);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(texts(list).mid(1), (QStringList{"a", "b", "c", "m", "z"}));

    // A directory outside the given volume is shown from "/", not cut at a
    // volume whose name merely starts the same.
    const QString outside = tree.root.path() + QStringLiteral("/volume2/x");
    list.setPath(outside, tree.volume);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(texts(list), chainFromRoot(outside));

    list.setPath(QStringLiteral("/"), QStringLiteral("/"));
    QCOMPARE(list.item(0)->text(), QStringLiteral("/"));
    QStringList rootSubdirectories;
    for (const Subdirectory& subdirectory : listSubdirectories("/")) {
        rootSubdirectories += subdirectory.displayName;
    }
    QCOMPARE(texts(list).mid(1), rootSubdirectories);
    QCOMPARE(changed.count(), 2);
}

void TestDirectoryList::opensBySelectionAndEnterOrDoubleClick()
{
    Tree tree;
    QVERIFY(tree.make());
    DirectoryList list(nullptr);
    list.resize(200, 300);
    list.setPath(tree.b, tree.volume);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changed(&list, &DirectoryList::pathChanged);

    // Enter on a subdirectory goes down into it.
    list.setCurrentRow(3);
    QCOMPARE(list.currentItem()->text(), QStringLiteral("m"));
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(list.path(), tree.b + QStringLiteral("/m"));
    QCOMPARE(texts(list), (QStringList{tree.volume, "a", "b", "m"}));

    // A double-click on an ancestor goes back up to it.
    // The first click of a double-click is an ordinary one: it only selects.
    const QPoint ancestor = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, ancestor);
    QCOMPARE(changed.count(), 1);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, ancestor);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(list.path(), tree.volume + QStringLiteral("/a"));
    QCOMPARE(texts(list), (QStringList{tree.volume, "a", "b"}));

    // Opening the directory already shown changes nothing.
    QTest::keyClick(&list, Qt::Key_Enter);
    QCOMPARE(changed.count(), 2);
}

void TestDirectoryList::clearPathShowsNothing()
{
    Tree tree;
    QVERIFY(tree.make());
    DirectoryList list(nullptr);
    list.setPath(tree.b, tree.volume);
    QSignalSpy changed(&list, &DirectoryList::pathChanged);

    list.clearPath();
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.path(), QString());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.takeFirst().at(0).toString(), QString());

    list.clearPath();
    QCOMPARE(changed.count(), 0);
}

void TestDirectoryList::opensADirectoryWhoseNameIsNotUtf8()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    DirectoryList list(nullptr);
    list.setPath(fixture.path(), fixture.path());
    QCOMPARE(texts(list), QStringList{fixture.path()} + PickerDirectory::subdirectories());

    list.setCurrentRow(3);
    emit list.itemActivated(list.currentItem());
    QCOMPARE(list.encodedPath(), QFile::encodeName(fixture.path()) + "/\xff\xfe");
    QCOMPARE(list.path(), fixture.path() + QLatin1Char('/') + QFile::decodeName("\xff\xfe"));
    QCOMPARE(texts(list), (QStringList{fixture.path(), QFile::decodeName("\xff\xfe")}));

    // The bytes, not the shown path, reach the file list.
    FileList files(nullptr);
    files.setEncodedPath(list.encodedPath());
    QCOMPARE(files.fileNames(), QStringList{QStringLiteral("inside.txt")});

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
    directories.setPath(tree.b, tree.volume);
    files.setPath(tree.b);

    QCOMPARE(directories.iconSize(), QSize(16, 16));
    QVERIFY(!directories.item(0)->icon().isNull());
    // A row with an icon gets the style's margin around it, two pixels here.
    const int tallest = std::max(files.sizeHintForRow(0), directories.iconSize().height()) + 2;
    QVERIFY2(directories.sizeHintForRow(0) <= tallest, qPrintable(QString::number(directories.sizeHintForRow(0))));
}

QTEST_MAIN(TestDirectoryList)
#include "tst_directorylist.moc"
