// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/directory.h"
#include "tests/support/listrows.h"
#include "tests/support/pickerdirectory.h"
#include "tests/support/warnings.h"
#include "text/readingorder.h"
#include "views/filelist.h"

#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Shows `directory` in `list` as the window does: read once, its files given
// to the list (none when it could not be read).
void show(FileList& list, const QString& directory)
{
    // The directory is read and shown by its encoded bytes, so a name that is not valid text in
    // the file system's encoding still reaches the right directory.
    const QByteArray bytes = QFile::encodeName(directory);
    DirectoryContents contents = readDirectory(bytes);
    // The files are moved out, so contents must not be used for them after this call.
    list.showFiles(bytes, std::move(contents.files));
}

} // namespace

// Each test makes its own temporary directory and list, fills the list through show() and compares
// rows with names decoded the way the list displays them. Rows are counted from 0, and a selected
// index of -1 with an empty file name stands for no selection.
class TestFileList : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void showsTheFilesOfItsPathWithoutSelection();
    void selectsByIndexAndByClick();
    void newPathDropsTheSelection();
    void emptyOrUnreadablePathShowsNothing();
    void sortsAsTheEntryListDoes();
};

void TestFileList::showsTheFilesOfItsPathWithoutSelection()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    FileList list(nullptr);

    show(list, fixture.path());

    QCOMPARE(list.path(), fixture.path());
    QCOMPARE(rowsOf(&list), PickerDirectory::filesInReadingOrder());
    QCOMPARE(list.count(), PickerDirectory::files().size());
    // Filling the list must not pick a row by itself: callers tell "nothing chosen" by -1 and the
    // empty name together.
    QCOMPARE(list.selectedIndex(), -1);
    QCOMPARE(list.selectedFileName(), QString());
}

void TestFileList::selectsByIndexAndByClick()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    FileList list(nullptr);
    list.resize(200, 300);
    show(list, fixture.path());
    // The click below needs laid-out rows and a real viewport, so the list gets a size and is
    // waited for until it is exposed.
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // Row 3 counts from 0 in reading order, so this is the fourth name of the fixture.
    list.select(3);
    QCOMPARE(list.selectedIndex(), 3);
    QCOMPARE(list.selectedFileName(), QStringLiteral("Makefile"));

    // The name that is not UTF-8 is selectable and comes back as it is shown.
    const QModelIndex first = list.model()->index(0, 0);
    // Mouse events go to the viewport, whose coordinates visualRect uses, not to the list widget
    // around it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(first).center());
    QCOMPARE(list.selectedIndex(), 0);
    QCOMPARE(list.selectedFileName(), PickerDirectory::filesInReadingOrder().at(0));

    // One selection at a time.
    list.select(7);
    QCOMPARE(list.selectedIndex(), 7);
    QCOMPARE(list.selectionModel()->selectedIndexes().size(), 1);
    // A line feed is legal in a file name and must come back as it is, not as a space or a cut
    // name.
    QCOMPARE(list.selectedFileName(), QStringLiteral("two\nlines"));
}

void TestFileList::newPathDropsTheSelection()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    FileList list(nullptr);
    show(list, fixture.path());
    list.select(3);

    // The old directory had row 3 selected while the new one has a single row, so a selection kept
    // by number would point past the end.
    show(list, fixture.path() + QStringLiteral("/sub-\u00e9"));
    QCOMPARE(rowsOf(&list), QStringList{QStringLiteral("inner.txt")});
    QCOMPARE(list.selectedIndex(), -1);

    // The same path again shows the directory as read afresh.
    QVERIFY(makeFile(list.path(), "added.txt"));
    // Selects a row first, so that the -1 below shows that the second reading dropped it, even
    // though the path is the same.
    list.select(0);
    show(list, list.path());
    QCOMPARE(rowsOf(&list), (QStringList{QStringLiteral("added.txt"), QStringLiteral("inner.txt")}));
    QCOMPARE(list.selectedIndex(), -1);
}

void TestFileList::emptyOrUnreadablePathShowsNothing()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    FileList list(nullptr);
    show(list, fixture.path());
    list.select(0);

    // A directory that cannot be read gives an empty set of files, so the rows and the selection
    // of the previous directory must both go.
    show(list, fixture.path() + QStringLiteral("/missing"));
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.selectedFileName(), QString());

    // Filled again first, so that the next call has rows to clear.
    show(list, fixture.path());
    list.showFiles({}, {}); // no volume could be read: no directory at all
    QCOMPARE(list.path(), QString());
    QCOMPARE(list.count(), 0);
    // Selecting a row beyond the end must be harmless and leave the index at -1.
    list.select(0); // nothing there to select
    QCOMPARE(list.selectedIndex(), -1);
}

// The file list and the entry list agree on the order, for few names (sorted
// through the collator) and for many (sorted by a model that the collator
// checks and mends): case, accents, digits, punctuation, controls, names
// that are not UTF-8, and names the collation holds equal.
void TestFileList::sortsAsTheEntryListDoes()
{
    RawTemporaryDir root;
    QVERIFY(root.directory.isValid());
    const QList<QByteArray> stems{"a",
                                  "A",
                                  "b",
                                  "B",
                                  "report.doc",
                                  "REPORT.DOC",
                                  "Report",
                                  "caf\xc3\xa9",
                                  "cafe",
                                  "Cafe",
                                  "caff",
                                  "\xc3\x89t\xc3\xa9",
                                  "etat",
                                  "zeta",
                                  "10",
                                  "9",
                                  "_x",
                                  "-x",
                                  " x",
                                  "x y",
                                  "x\x01y",
                                  "xy",
                                  "\xff",
                                  "\xe2\x82\xac",
                                  "\xce\xb1",
                                  "~",
                                  "na\xc3\xafve",
                                  "n\xc3\xa6ve",
                                  "\xef\xbd\x81",
                                  "x\ty"};
    QStringList expected;
    // Five copies of the 30 stems make 150 files, enough for the sorting of many names. The copy
    // number keeps them distinct, and copies 3 and 4 also get an extension: "a" becomes a0, a1,
    // a2, a3.txt and a4.txt.
    for (int copy = 0; copy < 5; ++copy) {
        for (const QByteArray& stem : stems) {
            const QByteArray name = stem + QByteArray::number(copy) + (copy > 2 ? ".txt" : "");
            QVERIFY(makeFile(root.path(), name));
            // The list shows decoded names, so the expected ones are decoded the same way,
            // including bytes that are not UTF-8.
            expected += QFile::decodeName(name);
        }
    }
    // The expected order is worked out by calling the comparison directly, independent of how the
    // list chooses to sort.
    const ReadingOrder entries;
    std::sort(expected.begin(), expected.end(),
              [&](const QString& a, const QString& b) { return entries.lessThan(a, b); });

    FileList list(nullptr);
    show(list, root.path());
    QCOMPARE(rowsOf(&list), expected);

    // Mostly ASCII with a few others, which are mended into place.
    RawTemporaryDir mostlyAscii;
    QVERIFY(mostlyAscii.directory.isValid());
    QStringList mended;
    for (int i = 0; i < 200; ++i) {
        // 37 and 200 share no factor, so i * 37 % 200 takes each number from 0 to 199 once, in
        // scrambled order: file0, File37, file74, and so on. Even numbers get "file" and odd ones
        // "File", which mixes case throughout.
        const QByteArray name = (i % 2 ? "File" : "file") + QByteArray::number(i * 37 % 200);
        QVERIFY(makeFile(mostlyAscii.path(), name));
        mended += QFile::decodeName(name);
    }
    // Two accented names and one with a byte that is not UTF-8, among 200 plain ones.
    for (const QByteArray& name :
         {QByteArray("fil\xc3\xa9"), QByteArray("\xc3\x89t\xc3\xa9"), QByteArray("file1\xff")}) {
        QVERIFY(makeFile(mostlyAscii.path(), name));
        mended += QFile::decodeName(name);
    }
    std::sort(mended.begin(), mended.end(), [&](const QString& a, const QString& b) { return entries.lessThan(a, b); });
    show(list, mostlyAscii.path());
    QCOMPARE(rowsOf(&list), mended);

    // Four names take the path for few files; here the order is written out by hand instead of
    // being computed by ReadingOrder.
    RawTemporaryDir few;
    QVERIFY(few.directory.isValid());
    for (const QByteArray& name : {QByteArray("b"), QByteArray("A"), QByteArray("a"), QByteArray("\xc3\xa9")}) {
        QVERIFY(makeFile(few.path(), name));
    }
    show(list, few.path());
    QCOMPARE(rowsOf(&list), (QStringList{"a", "A", "b", QStringLiteral("\u00e9")}));
}

QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
