// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/directory.h"
#include "tests/support/pickerdirectory.h"
#include "tests/support/warnings.h"

#include <QTest>
#include <cerrno>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Checks readDirectory() and childPath() against real folders: which names come back, in what
// order, and which errno value goes with a path that can't be read. Each test builds its own tree
// and reads it mostly through these helpers, which reduce a result to shown subdirectory names in
// the order given or to sorted file names. Paths go in as bytes, so QString paths are encoded
// first, and the tests that need exact bytes use the raw result.
QStringList subdirectoryNames(const QString& path)
{
    QStringList names;
    for (const Subdirectory& subdirectory : readDirectory(QFile::encodeName(path)).subdirectories) {
        names += subdirectory.displayName;
    }
    return names;
}

// The files, in code point order; the directory gives them in its own.
QStringList sortedFiles(const QByteArray& path, int* error = nullptr)
{
    DirectoryContents contents = readDirectory(path);
    // Written on success too, as 0, so a caller can tell an empty directory from a failed read.
    if (error != nullptr) {
        *error = contents.error;
    }
    contents.files.sort();
    return contents.files;
}

QStringList sortedFiles(const QString& path) { return sortedFiles(QFile::encodeName(path)); }

} // namespace

class TestDirectory : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void listsEachKindSortedWithoutHiddenOnes();
    void readsADirectoryWithANonAsciiName();
    void readsADirectoryWhoseNameIsNotUtf8ByItsBytes();
    void unreadablePathGivesNoEntries_data();
    void unreadablePathGivesNoEntries();
    void directoryWithoutPermissionGivesNoEntries();
};

void TestDirectory::listsEachKindSortedWithoutHiddenOnes()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());

    QCOMPARE(sortedFiles(fixture.path()), PickerDirectory::files());
    QCOMPARE(subdirectoryNames(fixture.path()), PickerDirectory::subdirectories());
    // Starting from -1 shows that the 0 checked below was really written.
    int error = -1;
    QCOMPARE(sortedFiles(QFile::encodeName(fixture.path()), &error).size(), PickerDirectory::files().size());
    QCOMPARE(error, 0);
}

void TestDirectory::readsADirectoryWithANonAsciiName()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());

    QCOMPARE(sortedFiles(fixture.path() + QStringLiteral("/sub-\u00e9")), QStringList{QStringLiteral("inner.txt")});
    // A link and a trailing slash both have to lead to the same file list.
    QCOMPARE(sortedFiles(fixture.path() + QStringLiteral("/link-to-dir/")), QStringList{QStringLiteral("inner.txt")});
}

void TestDirectory::readsADirectoryWhoseNameIsNotUtf8ByItsBytes()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());

    const QList<Subdirectory> subdirectories = readDirectory(QFile::encodeName(fixture.path())).subdirectories;
    // Comes first because a failed QCOMPARE leaves the test, which keeps at(1) and at(2) within
    // range.
    QCOMPARE(subdirectories.size(), 3);
    QCOMPARE(subdirectories.at(1).name, QByteArray("sub-\xc3\xa9"));
    QCOMPARE(subdirectories.at(2).name, QByteArray("\xff\xfe"));
    // The bytes ff fe are never valid UTF-8, so decoding loses them; only name can open the
    // folder, while displayName is for showing.
    QCOMPARE(subdirectories.at(2).displayName, QFile::decodeName("\xff\xfe"));
    const QByteArray inside = childPath(QFile::encodeName(fixture.path()), subdirectories.at(2).name);
    QCOMPARE(sortedFiles(inside), QStringList{QStringLiteral("inside.txt")});
    // Its shown name no longer names it.
    int error = 0;
    // Decoding and encoding again turns the bad bytes into replacement characters, which name
    // nothing on disk.
    QCOMPARE(sortedFiles(QFile::encodeName(QFile::decodeName(inside)), &error), QStringList());
    QCOMPARE(error, ENOENT);

    // The root already ends in a slash and must not get a second one.
    QCOMPARE(childPath("/", "a"), QByteArray("/a"));
    QCOMPARE(childPath("/media/usb", "\xff"), QByteArray("/media/usb/\xff"));
}

void TestDirectory::unreadablePathGivesNoEntries_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << QStringLiteral("/missing") << ENOENT;
    QTest::newRow("a regular file") << QStringLiteral("/Makefile") << ENOTDIR;
    QTest::newRow("a dangling link") << QStringLiteral("/dangling") << ENOENT;
    // Opening a pipe for reading normally waits for a writer, so this row also shows that the read
    // returns.
    QTest::newRow("a named pipe") << QStringLiteral("/pipe") << ENOTDIR;
}

void TestDirectory::unreadablePathGivesNoEntries()
{
    QFETCH(QString, relative);
    QFETCH(int, error);
    PickerDirectory fixture;
    QVERIFY(fixture.make());

    QCOMPARE(sortedFiles(fixture.path() + relative), QStringList());
    QCOMPARE(subdirectoryNames(fixture.path() + relative), QStringList());
    QCOMPARE(sortedFiles(QString()), QStringList());
    int given = 0;
    QCOMPARE(sortedFiles(QFile::encodeName(fixture.path() + relative), &given), QStringList());
    QCOMPARE(given, error);
    const DirectoryContents contents = readDirectory(QFile::encodeName(fixture.path() + relative));
    QVERIFY(contents.subdirectories.isEmpty());
    QCOMPARE(contents.error, error);
}

void TestDirectory::directoryWithoutPermissionGivesNoEntries()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // QTemporaryDir makes its folder for the owner only; another user must be able to pass through
    // it to reach either child.
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
    QVERIFY(makeDirectory(root.path(), "locked") && makeDirectory(root.path(), "open"));
    const QString locked = root.path() + QStringLiteral("/locked");
    const QString open = root.path() + QStringLiteral("/open");
    // Filled before the mode drops to 0, after which an ordinary user could add nothing.
    QVERIFY(makeFile(locked, "inside.txt") && makeDirectory(locked, "deeper") && makeFile(open, "inside.txt"));
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);

    // The readable neighbour shows that the check itself can read.
    const int failures = runUnprivileged([&] {
        int failed = sortedFiles(open).size() == 1 ? 0 : 1;
        failed += sortedFiles(locked).isEmpty() ? 0 : 1;
        failed += subdirectoryNames(locked).isEmpty() ? 0 : 1;
        int error = 0;
        // The left side of && runs first, so error is already set when it is compared.
        failed += sortedFiles(QFile::encodeName(locked), &error).isEmpty() && error == EACCES ? 0 : 1;
        return failed;
    });
    ::chmod(QFile::encodeName(locked).constData(), 0755); // so that the temporary folder can be removed
    // The mode is restored before this point because both the skip and a failed comparison leave
    // the test.
    if (failures < 0) {
        QSKIP("Running as root and cannot switch to an unprivileged user");
    }
    QCOMPARE(failures, 0);
}

QTEST_GUILESS_MAIN(TestDirectory)
#include "tst_directory.moc"
