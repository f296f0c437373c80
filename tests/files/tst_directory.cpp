/*
 * Checks listFiles and listSubdirectories on real directories, both for what they list and for
 * paths that can't be read, where the answer must be an empty list. Most tests build a fresh
 * PickerDirectory and compare with the names it declares. The permission test makes its own tree,
 * because it has to set the modes and run the reading as an unprivileged user.
 */
#include "directory.h"
#include "fixture.h"
#include "warnings.h"

#include <QTest>

using namespace quillet;
using namespace quillet::testing;

class TestDirectory : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void listsEachKindSortedWithoutHiddenOnes();
    void readsADirectoryWithANonAsciiName();
    void unreadablePathGivesNoEntries_data();
    void unreadablePathGivesNoEntries();
    void directoryWithoutPermissionGivesNoEntries();
};

void TestDirectory::listsEachKindSortedWithoutHiddenOnes()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());

    QCOMPARE(listFiles(fixture.path()), PickerDirectory::files());
    QCOMPARE(listSubdirectories(fixture.path()), PickerDirectory::subdirectories());
}

void TestDirectory::readsADirectoryWithANonAsciiName()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());

    QCOMPARE(listFiles(fixture.path() + QStringLiteral("/sub-\u00e9")), QStringList{QStringLiteral("inner.txt")});
    QCOMPARE(listFiles(fixture.path() + QStringLiteral("/link-to-dir/")), QStringList{QStringLiteral("inner.txt")});
}

void TestDirectory::unreadablePathGivesNoEntries_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing") << QStringLiteral("/missing");
    QTest::newRow("a regular file") << QStringLiteral("/Makefile");
    QTest::newRow("a dangling link") << QStringLiteral("/dangling");
    QTest::newRow("a named pipe") << QStringLiteral("/pipe");
}

void TestDirectory::unreadablePathGivesNoEntries()
{
    QFETCH(QString, relative);
    PickerDirectory fixture;
    QVERIFY(fixture.make());

    QCOMPARE(listFiles(fixture.path() + relative), QStringList());
    QCOMPARE(listSubdirectories(fixture.path() + relative), QStringList());
    // The null path doesn't depend on the row, so it is checked again with each one.
    QCOMPARE(listFiles(QString()), QStringList());
}

void TestDirectory::directoryWithoutPermissionGivesNoEntries()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // QTemporaryDir makes a folder only its owner can enter. Without this the unprivileged user
    // could reach neither subfolder, and the readable one would fail too.
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
    QVERIFY(makeDirectory(root.path(), "locked") && makeDirectory(root.path(), "open"));
    const QString locked = root.path() + QStringLiteral("/locked");
    const QString open = root.path() + QStringLiteral("/open");
    QVERIFY(makeFile(locked, "inside.txt") && makeDirectory(locked, "deeper") && makeFile(open, "inside.txt"));
    // Mode 0 comes last, since an ordinary user could no longer create the entries inside after
    // it.
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);

    // The readable neighbour shows that the check itself can read.
    const int failures = runUnprivileged([&] {
        // Each failed check adds one, so a result of 2 means two of the three failed. Negative
        // results are left to mean that the user could not be switched.
        int failed = listFiles(open).size() == 1 ? 0 : 1;
        failed += listFiles(locked).isEmpty() ? 0 : 1;
        failed += listSubdirectories(locked).isEmpty() ? 0 : 1;
        return failed;
    });
    ::chmod(QFile::encodeName(locked).constData(), 0755); // so that the temporary folder can be removed
    // QSKIP and QCOMPARE both leave the function, so the mode is put back before either.
    if (failures < 0) {
        QSKIP("Running as root and cannot switch to an unprivileged user");
    }
    QCOMPARE(failures, 0);
}

QTEST_GUILESS_MAIN(TestDirectory)
#include "tst_directory.moc"
