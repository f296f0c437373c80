// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/listrows.h"
#include "tests/support/pickerdirectory.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "views/directorylist.h"
#include "views/entrylist.h"
#include "views/filelist.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Tests the main window's file picker by pressing its buttons, choosing in its lists and reading
// back what they hold. Each test sets up a WindowFixture's directory and volumes first, then opens
// the window from it and shows the picker with cmdselfile, since the lists stay empty until then.
// Files picked with add become entries in window.files, and open moves both lists to another
// directory. The fixture records the message boxes and the volumes probed, so a test can check
// what was told and also that nothing was. Window and fixture share that state, so a test clears
// the recorded boxes before a step it wants to count alone.
void touch(const QString& path)
{
    QFile file(path);
    // QVERIFY2 returns from this helper alone, so the calling test runs on after a failure here,
    // already marked as failed. Opening for writing creates the file but not its directory, which
    // must exist beforehand.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// Selects `name` in the file list and presses "&Add".
void add(Main& window, const QString& name)
{
    // indexOf gives -1 for a name not in the list. The check below then returns before select and
    // click, so a missing file cannot pass for a refused one. The match is case-sensitive, which
    // keeps REPORT.DOC and report.doc apart.
    const auto index = static_cast<int>(rowsOf(window.listfile).indexOf(name));
    QVERIFY2(index >= 0, qPrintable(name));
    window.listfile->select(index);
    window.cmdadd->click();
}

// Opens the row `name` of the directory list, as Enter or a double-click does.
void open(Main& window, const QString& name)
{
    const QList<QListWidgetItem*> rows = window.drivedir->findItems(name, Qt::MatchExactly);
    QVERIFY2(rows.size() == 1, qPrintable(name));
    // Emitting the list's own signal runs whatever is connected to it, without key or mouse
    // events, so this works while the window itself is not shown.
    emit window.drivedir->itemActivated(rows.first());
}

} // namespace

// QtTest runs the private slots as tests, apart from init, which runs before each test and each
// data row, and the slots ending in _data, which fill the rows for the slot they are named after.
// A new pair must keep that naming. Every test builds its own fixture, so no files, volumes or
// boxes carry over.
class PickerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void listsShowTheCurrentDirectoryWhenFirstShown();
    void entryIsTheNameWithoutItsExtension_data();
    void entryIsTheNameWithoutItsExtension();
    void duplicatesAreExactAndCaseSensitive();
    void entriesSortAsAReaderExpects();
    void limitCountsWrittenComments_data();
    void limitCountsWrittenComments();
    void addWithoutSelectionDoesNothing();
    void removeTakesTheSelectedEntry();
    void drivesFollowTheMountTable();
    void unreadableDirectoryIsToldOnce();
    void directoryWhoseNameIsNotUtf8OpensByItsBytes();
    void modesToggleWithoutTouchingTheJob();
    void volumeNotReadyFallsBackToRoot_data();
    void volumeNotReadyFallsBackToRoot();
    void rootThatCannotBeReadIsToldOnce();
};

void PickerTest::listsShowTheCurrentDirectoryWhenFirstShown()
{
    WindowFixture fixture;
    // Made in the order b, a, so the sorted list expected below does not simply repeat the order
    // of creation.
    touch(fixture.directory.filePath(QStringLiteral("b.txt")));
    touch(fixture.directory.filePath(QStringLiteral("a.txt")));
    QDir(fixture.directory.path()).mkdir(QStringLiteral("sub"));
    // The volumes must be in place before the picker first shows, because that is when the drive
    // list is filled.
    fixture.volumes.volumes = {QStringLiteral("/"), QStringLiteral("/mnt/floppy")};
    Main& window = fixture.open();
    // Nothing is read while the picker is hidden.
    QCOMPARE(window.drive->count(), 0);
    QVERIFY(fixture.volumes.probed.isEmpty());
    window.cmdselfile->click();
    QCOMPARE(window.drive->currentText(), QStringLiteral("/"));
    QCOMPARE(window.drivedir->path(), QDir::cleanPath(fixture.directory.path()));
    QCOMPARE(rowsOf(window.listfile), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    QCOMPARE(window.listfile->selectedIndex(), 0);
    // The lists show where the program started; nothing was probed or reported.
    QVERIFY(fixture.volumes.probed.isEmpty());
    QVERIFY(fixture.boxes.shown.isEmpty());

    // Opening a directory runs its change handler: its files, the first selected.
    open(window, QStringLiteral("sub"));
    QCOMPARE(window.drivedir->path(), QDir::cleanPath(fixture.directory.filePath(QStringLiteral("sub"))));
    QCOMPARE(window.listfile->count(), 0);
    // The new directory is empty, so there is no first file to select and the index is -1 instead
    // of 0.
    QCOMPARE(window.listfile->selectedIndex(), -1);
}

void PickerTest::entryIsTheNameWithoutItsExtension_data()
{
    // Column names and types must match the QFETCH calls in the test, which look them up by name
    // at run time.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("entry");
    QTest::newRow("three-letter extension") << "REPORT.DOC"
                                            << "REPORT";
    QTest::newRow("longer extension") << "photo.jpeg"
                                      << "photo";
    QTest::newRow("no extension") << "Makefile"
                                  << "Makefile";
    QTest::newRow("only the last extension") << "archive.tar.gz"
                                             << "archive.tar";
    // Together with the next row this rules out cutting a fixed number of characters: "a.c" is
    // shorter than a dot and three letters, and "abc" is three characters with no dot, so it must
    // stay whole.
    QTest::newRow("short name") << "a.c"
                                << "a";
    QTest::newRow("name of three characters") << "abc"
                                              << "abc";
    QTest::newRow("accented") << "été.txt"
                              << "été";
    QTest::newRow("control character kept") << "two\nlines.txt"
                                            << "two\nlines";
}

void PickerTest::entryIsTheNameWithoutItsExtension()
{
    QFETCH(QString, file);
    QFETCH(QString, entry);
    WindowFixture fixture;
    touch(fixture.directory.filePath(file));
    Main& window = fixture.open();
    window.cmdselfile->click();
    add(window, file);
    QCOMPARE(rowsOf(window.files), QStringList{entry});
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void PickerTest::duplicatesAreExactAndCaseSensitive()
{
    WindowFixture fixture;
    const QDir root(fixture.directory.path());
    root.mkdir(QStringLiteral("other"));
    touch(root.filePath(QStringLiteral("REPORT.DOC")));
    touch(root.filePath(QStringLiteral("REPORT.TXT")));
    // Lies in its own directory so that the last add also shows that entries from two directories
    // end up in one list.
    touch(root.filePath(QStringLiteral("other/report.doc")));
    Main& window = fixture.open();
    window.cmdselfile->click();

    add(window, QStringLiteral("REPORT.DOC"));
    add(window, QStringLiteral("REPORT.DOC"));
    add(window, QStringLiteral("REPORT.TXT")); // the same entry, from another file
    // Three presses all give the entry REPORT: the first is accepted and the other two are each
    // told. The third comes from REPORT.TXT, so the comparison is on the entry and not on the file
    // name.
    QCOMPARE(fixture.boxes.shown.size(), 2);
    for (const ShownBox& box : std::as_const(fixture.boxes.shown)) {
        QCOMPARE(box.text, QStringLiteral("The item already existe"));
        QCOMPARE(box.title, QStringLiteral("System Message"));
    }
    QCOMPARE(rowsOf(window.files), QStringList{QStringLiteral("REPORT")});

    open(window, QStringLiteral("other"));
    add(window, QStringLiteral("report.doc"));
    QCOMPARE(window.files->count(), 2);
    // Checks only that the entry is there, since this test does not fix which of REPORT and report
    // comes first.
    QVERIFY(rowsOf(window.files).contains(QStringLiteral("report")));
}

void PickerTest::entriesSortAsAReaderExpects()
{
    WindowFixture fixture;
    // Added in an order that is not sorted. Comparing plain character codes would put capitals
    // first and give Cherry, REPORT, Zoë, apple, banana, report; the checks below expect apple,
    // banana, Cherry, the two reports, then Zoë. REPORT.DOC and report.doc side by side need a
    // case-sensitive file system.
    const QStringList names{"Zoë.txt", "banana.txt", "apple.txt", "REPORT.DOC", "Cherry.txt", "report.doc"};
    for (const QString& name : names) {
        touch(fixture.directory.filePath(name));
    }
    Main& window = fixture.open();
    window.cmdselfile->click();
    for (const QString& name : names) {
        add(window, name);
    }
    const QStringList entries = rowsOf(window.files);
    QCOMPARE(entries.size(), 6);
    QCOMPARE(entries.first(), QStringLiteral("apple"));
    QCOMPARE(entries.last(), QStringLiteral("Zoë"));
    QCOMPARE(entries.indexOf(QStringLiteral("banana")), 1);
    QCOMPARE(entries.indexOf(QStringLiteral("Cherry")), 2);
    // The two spellings of report stand together.
    QCOMPARE(qAbs(entries.indexOf(QStringLiteral("report")) - entries.indexOf(QStringLiteral("REPORT"))), 1);
    // The page prints them in this order.
    QCOMPARE(window.labelJob().entries.at(0), QStringLiteral("apple"));
}

void PickerTest::limitCountsWrittenComments_data()
{
    QTest::addColumn<int>("comments");
    QTest::addColumn<int>("accepted");
    // Entries and written comments share ten places, so accepted is 10 minus comments: 3 comments
    // leave 7 entries.
    QTest::newRow("no comments: the eleventh is refused") << 0 << 10;
    QTest::newRow("three comments: the eighth is refused") << 3 << 7;
    QTest::newRow("ten comments: the first is refused") << 10 << 0;
}

void PickerTest::limitCountsWrittenComments()
{
    QFETCH(int, comments);
    QFETCH(int, accepted);
    WindowFixture fixture;
    // Eleven files, file00.txt to file10.txt, because the row without comments needs an eleventh
    // to be refused.
    for (int i = 0; i < 11; ++i) {
        touch(fixture.directory.filePath(QStringLiteral("file%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
    }
    Main& window = fixture.open();
    for (int i = 0; i < comments; ++i) {
        // Fills the comment boxes from the last one backwards: 3 comments go into boxes 9, 8 and
        // 7. The count must therefore take in filled boxes wherever they stand, not just a run
        // from the top.
        window.txtcomm1.at(static_cast<std::size_t>(9 - i))->setText(QStringLiteral("c"));
    }
    window.cmdselfile->click();
    // The <= makes one press more than is accepted. With accepted at 7, file00 to file06 go in and
    // file07 is refused, which gives the single box checked below.
    for (int i = 0; i <= accepted; ++i) {
        add(window, QStringLiteral("file%1.txt").arg(i, 2, 10, QLatin1Char('0')));
    }
    QCOMPARE(window.files->count(), accepted);
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().text, QStringLiteral("The Maximun of items has been reched"));
}

void PickerTest::addWithoutSelectionDoesNothing()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.cmdselfile->click();
    // Makes sure that the directory really is empty, so the press below has no file to act on.
    QCOMPARE(window.listfile->count(), 0);
    window.cmdadd->click();
    QCOMPARE(window.files->count(), 0);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void PickerTest::removeTakesTheSelectedEntry()
{
    WindowFixture fixture;
    touch(fixture.directory.filePath(QStringLiteral("one.txt")));
    touch(fixture.directory.filePath(QStringLiteral("two.txt")));
    Main& window = fixture.open();
    window.cmdselfile->click();
    add(window, QStringLiteral("one.txt"));
    add(window, QStringLiteral("two.txt"));

    // Drops any selection the adds may have left, so that this press surely has nothing to remove.
    window.files->clearSelection();
    window.cmdremove->click();
    QCOMPARE(window.files->count(), 2);

    // The entries are sorted, so row 1 is "two" and "one" must remain.
    window.files->item(1)->setSelected(true);
    window.cmdremove->click();
    QCOMPARE(rowsOf(window.files), QStringList{QStringLiteral("one")});
    // Nothing is left selected: a second press removes nothing more.
    window.cmdremove->click();
    QCOMPARE(rowsOf(window.files), QStringList{QStringLiteral("one")});
}

void PickerTest::drivesFollowTheMountTable()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    // Reads the drive list afresh at each call, so the same check serves after every change of
    // mounts.
    const auto drives = [&window] {
        QStringList shown;
        for (int i = 0; i < window.drive->count(); ++i) {
            shown += window.drive->itemText(i);
        }
        return shown;
    };
    window.cmdselfile->click();
    QCOMPARE(drives(), QStringList{QStringLiteral("/")});

    // Mounted while the picker shows: listed at once.
    fixture.volumes.remount({QStringLiteral("/"), QStringLiteral("/media/stick")});
    QCOMPARE(drives(), (QStringList{QStringLiteral("/"), QStringLiteral("/media/stick")}));
    QCOMPARE(window.drive->currentText(), QStringLiteral("/"));

    // Mounted while it is hidden: listed when it shows again; nothing is watched meanwhile.
    window.cmdok->click();
    QVERIFY(!fixture.volumes.watching);
    // Changes the table without remount, so nothing announces it. Only filling the list again on
    // the next show can bring in the third drive.
    fixture.volumes.volumes.append(QStringLiteral("/media/floppy"));
    window.cmdselfile->click();
    QCOMPARE(drives().size(), 3);

    // The chosen one goes away: told as not ready, and back to the root.
    window.drive->setCurrentIndex(window.drive->findText(QStringLiteral("/media/stick")));
    QCOMPARE(window.drivedir->path(), QStringLiteral("/media/stick"));
    // Forgets any box that choosing the volume brought up, so the count below covers the remount
    // alone.
    fixture.boxes.shown.clear();
    fixture.volumes.remount({QStringLiteral("/"), QStringLiteral("/media/floppy")});
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().text, QStringLiteral("Drive /media/stick is not ready insert disk"));
    QCOMPARE(window.drive->currentText(), QStringLiteral("/"));
    QCOMPARE(window.drivedir->path(), QStringLiteral("/"));

    // A change of mounts the list leaves out: the list is not refilled and
    // keeps its choice, and the directory is not read again.
    window.drive->setCurrentIndex(window.drive->findText(QStringLiteral("/media/floppy")));
    // The spies are made after the drive is chosen, so they see only the remount that follows.
    // They cover the ways a refill would show: rows put in, rows taken out, a model reset or a new
    // choice. Since no count can be negative, a sum of 0 means that none of them fired.
    QSignalSpy inserted(window.drive->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(window.drive->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(window.drive->model(), &QAbstractItemModel::modelReset);
    QSignalSpy chosen(window.drive, &QComboBox::currentIndexChanged);
    fixture.boxes.shown.clear();
    fixture.volumes.remount({QStringLiteral("/"), QStringLiteral("/media/floppy")});
    QCOMPARE(inserted.count() + removed.count() + reset.count() + chosen.count(), 0);
    QCOMPARE(window.drive->currentText(), QStringLiteral("/media/floppy"));
    QCOMPARE(window.drivedir->path(), QStringLiteral("/media/floppy"));
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void PickerTest::unreadableDirectoryIsToldOnce()
{
    WindowFixture fixture;
    // Gone by the time it is opened: unreadable for root too.
    const QString gone = fixture.directory.filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkdir(gone));
    Main& window = fixture.open();
    window.cmdselfile->click();
    // The order matters: the directory has to exist while the lists are read, or there would be no
    // row to open, and has to be gone before that row is opened.
    QVERIFY(QDir().rmdir(gone));
    open(window, QStringLiteral("gone"));
    QCOMPARE(window.listfile->count(), 0);
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().text, QStringLiteral("The directory ") + QDir::cleanPath(gone)
                                                   + QStringLiteral(" cannot be read: No such file or directory"));
    QCOMPARE(fixture.boxes.shown.first().style, 48);
}

void PickerTest::directoryWhoseNameIsNotUtf8OpensByItsBytes()
{
    WindowFixture fixture;
    const QString path = fixture.directory.path();
    // The bytes ff and fe cannot occur in valid UTF-8. The directory must be made first, as the
    // file goes inside it, and && keeps that order.
    QVERIFY(makeDirectory(path, "\xff\xfe") && makeRawFile(rawPath(path, "\xff\xfe/inside.txt")));
    // Runs when the test ends, also after a failed check, and before the fixture is destroyed
    // because it is declared later. It removes the tree by its raw bytes.
    const auto removeRaw = qScopeGuard([&path] { removeRawTree(rawPath(path, "\xff\xfe")); });
    Main& window = fixture.open();
    window.cmdselfile->click();

    // The bytes, not the shown path, reach both lists.
    open(window, QFile::decodeName("\xff\xfe"));
    // Compares bytes, because decoding the name to a QString loses the two invalid ones and
    // encoding it again would not bring them back.
    QCOMPARE(window.drivedir->encodedPath(), QFile::encodeName(QDir::cleanPath(path)) + "/\xff\xfe");
    QCOMPARE(rowsOf(window.listfile), QStringList{QStringLiteral("inside.txt")});
    QCOMPARE(window.listfile->selectedIndex(), 0);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void PickerTest::modesToggleWithoutTouchingTheJob()
{
    WindowFixture fixture;
    touch(fixture.directory.filePath(QStringLiteral("one.txt")));
    Main& window = fixture.open();
    // isVisible is false for a widget whose window is hidden, so the window must be shown for the
    // checks below to tell the two modes apart.
    window.show();
    window.txtcomm1.at(2)->setText(QStringLiteral("kept"));
    for (int round = 0; round < 3; ++round) {
        window.cmdselfile->click();
        QVERIFY(window.listfile->isVisible());
        QVERIFY(!window.txtcomm1.at(2)->isVisible());
        // Adds in the first round only, since a second add of the same file would be refused as a
        // duplicate. The later rounds show that the entry outlasts the switching.
        if (round == 0) {
            add(window, QStringLiteral("one.txt"));
        }
        window.cmdok->click();
        QVERIFY(!window.listfile->isVisible());
        QVERIFY(window.txtcomm1.at(2)->isVisible());
    }
    QCOMPARE(rowsOf(window.files), QStringList{QStringLiteral("one")});
    QCOMPARE(window.txtcomm1.at(2)->text(), QStringLiteral("kept"));
}

void PickerTest::volumeNotReadyFallsBackToRoot_data()
{
    // The enum travels as an int, so its type need not be known to QtTest, and is turned back into
    // Readiness in the test.
    QTest::addColumn<int>("readiness");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no medium: told, then root")
        << int(Readiness::NotReady) << QStringList{QStringLiteral("Drive /mnt/floppy is not ready insert disk")};
    QTest::newRow("permission denied: silently root") << int(Readiness::Unreadable) << QStringList{};
}

void PickerTest::volumeNotReadyFallsBackToRoot()
{
    QFETCH(int, readiness);
    QFETCH(QStringList, messages);
    WindowFixture fixture;
    fixture.volumes.volumes = {QStringLiteral("/"), QStringLiteral("/mnt/floppy")};
    fixture.volumes.readiness.insert(QStringLiteral("/mnt/floppy"), Readiness(readiness));
    Main& window = fixture.open();
    window.cmdselfile->click();
    window.drive->setCurrentText(QStringLiteral("/mnt/floppy"));

    QStringList shown;
    for (const ShownBox& box : std::as_const(fixture.boxes.shown)) {
        shown += box.text;
    }
    // Comparing whole lists checks the number, order and text of the boxes at once. An empty list
    // stands for a silent fallback.
    QCOMPARE(shown, messages);
    QCOMPARE(window.drive->currentText(), QStringLiteral("/"));
    QCOMPARE(window.drivedir->path(), QStringLiteral("/"));
    QCOMPARE(window.listfile->path(), QStringLiteral("/"));
    // The chosen volume is probed once, then the root once. The first show adds no probe of its
    // own.
    QCOMPARE(fixture.volumes.probed, (QStringList{QStringLiteral("/mnt/floppy"), QStringLiteral("/")}));
}

void PickerTest::rootThatCannotBeReadIsToldOnce()
{
    WindowFixture fixture;
    fixture.volumes.volumes = {QStringLiteral("/"), QStringLiteral("/mnt/floppy")};
    fixture.volumes.readiness.insert(QStringLiteral("/mnt/floppy"), Readiness::NotReady);
    // The root, where the fallback leads, is not ready either. Falling back from it again would
    // lead to the same place, so the window must stop there: two boxes, two probes and both lists
    // empty.
    fixture.volumes.readiness.insert(QStringLiteral("/"), Readiness::NotReady);
    Main& window = fixture.open();
    window.cmdselfile->click();
    window.drive->setCurrentText(QStringLiteral("/mnt/floppy"));

    QCOMPARE(fixture.boxes.shown.size(), 2);
    QCOMPARE(fixture.boxes.shown.at(0).text, QStringLiteral("Drive /mnt/floppy is not ready insert disk"));
    QCOMPARE(fixture.boxes.shown.at(1).text, QStringLiteral("Drive / is not ready insert disk"));
    QCOMPARE(fixture.volumes.probed.size(), 2);
    QCOMPARE(window.drivedir->count(), 0);
    QCOMPARE(window.listfile->count(), 0);
}

// Widgets need the QApplication that QTEST_MAIN creates. The moc file is included below because
// the Q_OBJECT class is defined in this source file, and it must come after that class.
QTEST_MAIN(PickerTest)
#include "tst_picker.moc"
