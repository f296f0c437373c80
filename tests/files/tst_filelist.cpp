/*
 * Exercises the FileList widget on real directories: setPath fills it, select or a mouse click
 * picks a row, and the accessors report the outcome. Rows follow the order of
 * PickerDirectory::files(), so the indexes used here depend on that fixture's names. The rule
 * checked throughout is that each setPath, even with the same path, leaves no selection, shown as
 * index -1 and an empty name.
 */
#include "filelist.h"
#include "fixture.h"
#include "warnings.h"

#include <QTest>

using namespace quillet;
using namespace quillet::testing;

class TestFileList : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void showsTheFilesOfItsPathWithoutSelection();
    void selectsByIndexAndByClick();
    void newPathDropsTheSelection();
    void emptyOrUnreadablePathShowsNothing();
};

void TestFileList::showsTheFilesOfItsPathWithoutSelection()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    FileList list(nullptr);

    list.setPath(fixture.path());

    QCOMPARE(list.path(), fixture.path());
    QCOMPARE(list.fileNames(), PickerDirectory::files());
    QCOMPARE(list.count(), PickerDirectory::files().size());
    QCOMPARE(list.selectedIndex(), -1);
    QCOMPARE(list.selectedFileName(), QString());
}

void TestFileList::selectsByIndexAndByClick()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    FileList list(nullptr);
    list.resize(200, 300);
    list.setPath(fixture.path());
    list.show();
    // The click below is placed by the row's rectangle on screen, so the window has to be laid out
    // and exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    list.select(0);
    QCOMPARE(list.selectedIndex(), 0);
    QCOMPARE(list.selectedFileName(), QStringLiteral("Makefile"));

    // The name that is not UTF-8 is selectable and comes back as it is shown.
    const QModelIndex third = list.model()->index(2, 0);
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(third).center());
    QCOMPARE(list.selectedIndex(), 2);
    QCOMPARE(list.selectedFileName(), PickerDirectory::files().at(2));

    // One selection at a time.
    list.select(7);
    QCOMPARE(list.selectedIndex(), 7);
    QCOMPARE(list.selectionModel()->selectedIndexes().size(), 1);
    // The line break in this name has to come back unchanged.
    QCOMPARE(list.selectedFileName(), QStringLiteral("two\nlines"));
}

void TestFileList::newPathDropsTheSelection()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    FileList list(nullptr);
    list.setPath(fixture.path());
    // Without a selection to lose, the -1 below would prove nothing.
    list.select(3);

    list.setPath(fixture.path() + QStringLiteral("/sub-\u00e9"));
    QCOMPARE(list.fileNames(), QStringList{QStringLiteral("inner.txt")});
    QCOMPARE(list.selectedIndex(), -1);

    // The same path again reads the directory afresh.
    QVERIFY(makeFile(list.path(), "added.txt"));
    // Row 0 is inner.txt now, but added.txt after the reload. An index kept across setPath would
    // name a different file.
    list.select(0);
    list.setPath(list.path());
    QCOMPARE(list.fileNames(), (QStringList{QStringLiteral("added.txt"), QStringLiteral("inner.txt")}));
    QCOMPARE(list.selectedIndex(), -1);
}

void TestFileList::emptyOrUnreadablePathShowsNothing()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    FileList list(nullptr);
    list.setPath(fixture.path());
    list.select(0);

    list.setPath(fixture.path() + QStringLiteral("/missing"));
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.selectedFileName(), QString());

    // Fills the list again, so that the zero count below is due to the null path and not left over
    // from the missing one.
    list.setPath(fixture.path());
    list.setPath(QString());
    QCOMPARE(list.path(), QString());
    QCOMPARE(list.count(), 0);
    list.select(0); // nothing there to select
    QCOMPARE(list.selectedIndex(), -1);
}

QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
