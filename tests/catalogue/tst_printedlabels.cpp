// SPDX-License-Identifier: GPL-3.0-or-later
// The window keeping and showing printed labels: each accepted print
// recorded as it was sent, nothing else recorded, a fault of the catalogue
// told once with printing going on, and the window Printed Labels (search,
// Open, Delete) over the fake catalogue; then the same against a real
// catalogue in a temporary folder, as a user would try it.

#include "catalogue/sqlitecatalogue.h"
#include "platform/messagestyle.h"
#include "tests/catalogue/catalogue_support.h"
#include "tests/support/listrows.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "views/entrylist.h"
#include "windows/printedlabels.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;
using Status = PrintOutcome::Status;

// Drives the main window and its Printed Labels window through their widgets, and checks what
// reaches the catalogue, what the list shows and what the user is told. Each test builds its own
// WindowFixture, fills the boxes with compose() or puts labels in the catalogue beforehand, then
// prints, or opens the list with printedLabelsOf() and reads it with listOf(), column() and
// button(). The earlier tests set and read the fixture's catalogue directly. The last three hand
// the window a SqliteCatalogue on a file instead; its answers come later, so those tests wait for
// them with QTRY_COMPARE.
Q_DECLARE_METATYPE(PrintOutcome::Status)

namespace {

// Types a label into the window as a user would, and chooses the label of
// the sheet given.
void compose(Main& window, const QString& diskName, const QStringList& entries, const QStringList& comments)
{
    // Only the boxes are filled here. A test that needs a certain label of the sheet clicks its
    // button in Optlabel itself.
    window.ndisk->setText(diskName);
    // Cleared first, so that a second call in the same window replaces the entries of the one
    // before instead of adding to them.
    window.files->clear();
    for (const QString& entry : entries) {
        window.files->addEntry(entry);
    }
    // Runs over the boxes, not over `comments`: with two comments, boxes 0 and 1 take them and the
    // others are emptied, so nothing stays from an earlier call. Comments beyond the last box are
    // left out.
    for (std::size_t i = 0; i < window.txtcomm1.size(); ++i) {
        window.txtcomm1.at(i)->setText(
            static_cast<qsizetype>(i) < comments.size() ? comments.at(static_cast<qsizetype>(i)) : QString());
    }
}

// The messages of the catalogue that were shown.
QStringList catalogueMessages(const FakeBoxes& boxes)
{
    QStringList texts;
    for (const ShownBox& box : boxes.shown) {
        // Picked out by their opening words, so questions and other messages do not count. Were
        // those words to change in catalogueMessage(), the tests that expect no message would hold
        // whatever was shown; change them together.
        if (box.text.startsWith(QStringLiteral("The catalogue of printed labels"))) {
            texts.append(box.text);
        }
    }
    return texts;
}

// Opens the list through its menu action, as a user does, then looks it up by object name among
// the children of `window`; null when there is none. Each call triggers the action again.
PrintedLabels* printedLabelsOf(Main& window)
{
    window.mnuprinted->trigger();
    return window.findChild<PrintedLabels*>(QStringLiteral("PrintedLabels"));
}

QTableView* listOf(PrintedLabels* labels) { return labels->findChild<QTableView*>(QStringLiteral("list")); }

// Reads the display text from the model, not from what is painted: rows scrolled out of sight are
// included, rows the model has not read yet are not.
QStringList column(QTableView* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        texts.append(list->model()->index(row, column).data().toString());
    }
    return texts;
}

// Looks the button up by its object name, not its caption; null when no push button has that name.
QPushButton* button(PrintedLabels* labels, const char* name)
{
    return labels->findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

class PrintedLabelsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function, and again before each row of a data-driven
    // one, so the check for warnings is set up anew every time.
    void init() { failOnStrayWarnings(); }
    void labelsMenuBesideSheet();
    void aPrintRecordsWhatWasSent();
    // Qt Test pairs this slot with the one of the same name without "_data", and runs that one
    // once for each row added here.
    void printsNotAcceptedRecordNothing_data();
    void printsNotAcceptedRecordNothing();
    void aFaultIsToldOnceAndPrintingGoesOn();
    void theListShowsEachLabelNewestFirst();
    void everyLineIsReadable();
    void openRestoresTheBoxes();
    void deleteAsksFirst();
    void aNewLabelShowsInTheOpenList();
    void theListReadsAPageAtATime();

    // Against a real catalogue in a temporary folder.
    void printFindOpenAndPrintAgain();
    void faultsAreToldAndPrintingGoesOn_data();
    void faultsAreToldAndPrintingGoesOn();
    void twoWindowsPrintingInTurn();
};

void PrintedLabelsTest::labelsMenuBesideSheet()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    QCOMPARE(window.mnulabels->objectName(), QStringLiteral("mnulabels"));
    QCOMPARE(window.mnulabels->title(), QStringLiteral("La&bels"));
    const QList<QAction*> bar = window.menuBar()->actions();
    // Compares places in the menu bar, so a menu put between Sheet and Labels would fail this as
    // well as a change of their order.
    QCOMPARE(bar.indexOf(window.mnulabels->menuAction()), bar.indexOf(window.mnusheet->menuAction()) + 1);
    QCOMPARE(window.mnulabels->actions(), QList<QAction*>{window.mnuprinted});
    QCOMPARE(window.mnuprinted->objectName(), QStringLiteral("mnuprinted"));
    QCOMPARE(window.mnuprinted->text(), QStringLiteral("&Printed Labels…"));

    PrintedLabels* labels = printedLabelsOf(window);
    QVERIFY(labels != nullptr);
    QVERIFY(labels->isVisible());
    QCOMPARE(labels->windowTitle(), QStringLiteral("Printed Labels"));
    QCOMPARE(labels->findChild<QLineEdit*>(QStringLiteral("searchBox"))->accessibleName(), QStringLiteral("Search"));
    // Opened again, it is the same window.
    QCOMPARE(printedLabelsOf(window), labels);
    // Hidden windows are counted too, so a second window made while the first was only hidden
    // would be found here.
    QCOMPARE(window.findChildren<PrintedLabels*>().size(), 1);
}

void PrintedLabelsTest::aPrintRecordsWhatWasSent()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    compose(window, QStringLiteral("Été 2026"), {QStringLiteral("REPORT"), QStringLiteral("CAFÉ")},
            {QStringLiteral("weekly"), QStringLiteral("menu")});
    // A new sheet starts on index 0, so the middle label shows whether the label recorded is the
    // one chosen or just the first.
    const Label chosen = *Label::fromIndex(4);
    // Optlabel is indexed by button(), not by the label's index in reading order; the two must not
    // be swapped.
    window.Optlabel.at(static_cast<std::size_t>(chosen.button()))->click();
    // The name comes from the outcome of the print, and this is the name that has to be recorded.
    fixture.printer.outcome.printer = QStringLiteral("Office");
    // Taken before the click, and compared below with a time taken after it: the recorded time has
    // to fall between the two, all in UTC.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    window.cmdprint->click();

    QCOMPARE(fixture.printer.jobs.size(), 1);
    QCOMPARE(fixture.catalogue.labels.size(), 1);
    const PrintedLabel& kept = fixture.catalogue.labels.first();
    // The record must hold the very document the printer was given, not one made again from the
    // boxes.
    QCOMPARE(kept.document, fixture.printer.jobs.first().document);
    QCOMPARE(kept.printer, QStringLiteral("Office"));
    QCOMPARE(kept.label, chosen);
    QCOMPARE(kept.diskName, QStringLiteral("Été 2026"));
    // labelJob() is asked only after the print, so this holds only while printing leaves the boxes
    // as they were.
    QCOMPARE(kept.entries, window.labelJob().entries);
    QCOMPARE(kept.entries.at(0), QStringLiteral("CAFÉ")); // as the list holds them, sorted
    QCOMPARE(kept.comments, window.labelJob().comments);
    QVERIFY(kept.printedAt >= before && kept.printedAt <= QDateTime::currentDateTimeUtc());
    QVERIFY2(catalogueMessages(fixture.boxes).isEmpty(),
             qPrintable(catalogueMessages(fixture.boxes).join(QLatin1Char('|'))));
}

void PrintedLabelsTest::printsNotAcceptedRecordNothing_data()
{
    // Status can be a column of test data because it is declared as a metatype at the top of the
    // file, outside any namespace as Q_DECLARE_METATYPE requires.
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("answer"); // to the question before printing
    QTest::addColumn<QString>("diskName");
    QTest::addColumn<int>("recorded");
    QTest::addRow("accepted") << Status::Printed << int(AnswerYes) << QStringLiteral("DISK") << 1;
    QTest::addRow("held in the queue: accepted") << Status::Held << int(AnswerYes) << QStringLiteral("DISK") << 1;
    QTest::addRow("no server") << Status::NoServer << int(AnswerYes) << QStringLiteral("DISK") << 0;
    QTest::addRow("no answer") << Status::NoAnswer << int(AnswerYes) << QStringLiteral("DISK") << 0;
    QTest::addRow("no default printer") << Status::NoDefaultPrinter << int(AnswerYes) << QStringLiteral("DISK") << 0;
    QTest::addRow("not accepting") << Status::NotAccepting << int(AnswerYes) << QStringLiteral("DISK") << 0;
    QTest::addRow("refused") << Status::Refused << int(AnswerYes) << QStringLiteral("DISK") << 0;
    QTest::addRow("failed on the way") << Status::FailedOnTheWay << int(AnswerYes) << QStringLiteral("DISK") << 0;
    QTest::addRow("cancelled") << Status::Cancelled << int(AnswerYes) << QStringLiteral("DISK") << 0;
    // In this row and the next the printer would accept the job, so only the answer No, or the
    // missing disk name, can keep the label from being recorded.
    QTest::addRow("answered No") << Status::Printed << int(AnswerNo) << QStringLiteral("DISK") << 0;
    QTest::addRow("no disk name") << Status::Printed << int(AnswerYes) << QString() << 0;
}

void PrintedLabelsTest::printsNotAcceptedRecordNothing()
{
    QFETCH(Status, status);
    QFETCH(int, answer);
    QFETCH(QString, diskName);
    QFETCH(int, recorded);
    WindowFixture fixture;
    Main& window = fixture.open();
    compose(window, diskName, {QStringLiteral("REPORT")}, {});
    fixture.printer.outcome.status = status;
    // Queued before the click, because the question is asked and answered before click() returns.
    fixture.boxes.answers.enqueue(answer);
    window.cmdprint->click();
    // Compares a count rather than yes or no, so an accepted print that was recorded twice would
    // fail as well.
    QCOMPARE(fixture.catalogue.recordings, recorded);
}

void PrintedLabelsTest::aFaultIsToldOnceAndPrintingGoesOn()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    compose(window, QStringLiteral("DISK"), {QStringLiteral("REPORT")}, {});
    // The printer's outcome is left alone and only the catalogue's status is changed, so the
    // prints themselves go through.
    fixture.catalogue.status.kind = CatalogueStatus::Kind::CannotOpen;
    fixture.catalogue.status.file = QStringLiteral("/data/Quillet/labels.sqlite");
    fixture.catalogue.status.cause = CatalogueStatus::Cause::FolderNotWritable;

    window.cmdprint->click();
    window.cmdprint->click();
    QCOMPARE(fixture.printer.jobs.size(), 2);
    // Two prints on a new sheet use indexes 0 and 1, so index 2 is chosen next: the sheet moves on
    // although neither label could be recorded.
    QCOMPARE(Label::atPage(window.colpos, window.linepos), Label::fromIndex(2)); // the next free one
    // One text for two prints: the first fault is told, the second, being the same, is not.
    QCOMPARE(catalogueMessages(fixture.boxes),
             QStringList{catalogueMessage(fixture.catalogue.status, CatalogueUse::Recording)});
    QVERIFY(catalogueMessages(fixture.boxes).first().contains(QStringLiteral("/data/Quillet/labels.sqlite")));

    // Once the catalogue has worked, the same fault is told again.
    fixture.catalogue.status.kind = CatalogueStatus::Kind::Done;
    window.cmdprint->click();
    fixture.catalogue.status.kind = CatalogueStatus::Kind::CannotOpen;
    window.cmdprint->click();
    // Four clicks in all: a fault told, the same fault kept quiet, a recording that worked, and
    // the fault told again. That makes four jobs but two messages.
    QCOMPARE(fixture.printer.jobs.size(), 4);
    QCOMPARE(catalogueMessages(fixture.boxes).size(), 2);
}

void PrintedLabelsTest::theListShowsEachLabelNewestFirst()
{
    WindowFixture fixture;
    // A local time. The labels are given it in UTC, and the list is expected to show it as local
    // time again, in the short format of the locale.
    const QDateTime morning(QDate(2026, 12, 20), QTime(9, 5));
    // Put in with the older label first, the reverse of the order the list must show.
    fixture.catalogue.labels = {
        labelOf(QStringLiteral("OLDER"), {}, {}, *Label::fromIndex(0), morning.toUTC()),
        labelOf(QStringLiteral("NEWER"), {}, {}, *Label::fromIndex(5), morning.addSecs(3600).toUTC()),
    };
    fixture.catalogue.labels[0].id = 1;
    fixture.catalogue.labels[1].id = 2;
    // labelOf() gives both labels the printer "Labels-PDF"; changing one lets the Printer column
    // tell the rows apart.
    fixture.catalogue.labels[1].printer = QStringLiteral("Office");
    Main& window = fixture.open();
    QTableView* list = listOf(printedLabelsOf(window));

    QCOMPARE(list->model()->columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < 5; ++c) {
        headers.append(list->model()->headerData(c, Qt::Horizontal).toString());
    }
    QCOMPARE(headers, (QStringList{QStringLiteral("Printed"), QStringLiteral("Disk name"), QStringLiteral("Label"),
                                   QStringLiteral("Printer"), QStringLiteral("Matched")}));
    QCOMPARE(column(list, 0), (QStringList{QLocale().toString(morning.addSecs(3600), QLocale::ShortFormat),
                                           QLocale().toString(morning, QLocale::ShortFormat)}));
    QCOMPARE(column(list, 1), (QStringList{QStringLiteral("NEWER"), QStringLiteral("OLDER")}));
    // Indexes follow the reading order, three labels to a row: 5 is the third of the second row,
    // Middle right, and 0 is Top left.
    QCOMPARE(column(list, 2), (QStringList{QStringLiteral("Middle right"), QStringLiteral("Top left")}));
    QCOMPARE(column(list, 3), (QStringList{QStringLiteral("Office"), QStringLiteral("Labels-PDF")}));
    // The newest is chosen, ready to open.
    QCOMPARE(list->currentIndex().row(), 0);
}

void PrintedLabelsTest::everyLineIsReadable()
{
    WindowFixture fixture;
    fixture.catalogue.labels = {labelOf(QStringLiteral("BACKUP"), {QStringLiteral("REPORT")})};
    fixture.catalogue.labels[0].id = 1;
    Main& window = fixture.open();
    PrintedLabels* labels = printedLabelsOf(window);
    QTableView* list = listOf(labels);

    // A screen reader reads each cell of the list as it shows.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QVERIFY(table != nullptr && table->tableInterface() != nullptr);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Printed labels"));
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(0, c);
        QVERIFY(cell != nullptr);
        // The expected text is read from the model, so the check covers each column, whatever it
        // holds.
        QCOMPARE(cell->text(QAccessible::Name), list->model()->index(0, c).data().toString());
    }
    // No accessible name hides what a label or button shows.
    for (QWidget* widget : labels->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(widget);
        const auto* pushed = qobject_cast<QPushButton*>(widget);
        // A widget is a label, a push button or neither. For neither, and for one that shows no
        // text, `shown` stays empty and the widget is passed over, so the search box may keep the
        // accessible name it needs.
        const QString shown = label != nullptr ? label->text() : pushed != nullptr ? pushed->text() : QString();
        if (!shown.isEmpty()) {
            QVERIFY2(widget->accessibleName().isEmpty(), qPrintable(widget->accessibleName()));
        }
    }
    // Nothing found is said in words.
    QTest::keyClicks(labels->findChild<QLineEdit*>(QStringLiteral("searchBox")), QStringLiteral("zzz"));
    auto* emptyText = labels->findChild<QLabel*>(QStringLiteral("emptyText"));
    QVERIFY(emptyText->isVisible());
    QCOMPARE(emptyText->text(), QStringLiteral("No printed label matches \"zzz\"."));
    // With no row left there is no label to open, so the button must be disabled and not merely do
    // nothing.
    QVERIFY(!button(labels, "openButton")->isEnabled());
}

void PrintedLabelsTest::openRestoresTheBoxes()
{
    WindowFixture fixture;
    // The empty second comment stands between two filled ones on purpose: a restore that closed
    // the gap would put "third" into box 1 instead of box 2.
    fixture.catalogue.labels = {labelOf(QStringLiteral("ARCHIVE"), {QStringLiteral("NOTES"), QStringLiteral("BUDGET")},
                                        {QStringLiteral("first"), QString(), QStringLiteral("third")}),
                                labelOf(QStringLiteral("OTHER"))};
    fixture.catalogue.labels[0].id = 1;
    fixture.catalogue.labels[1].id = 2;
    Main& window = fixture.open();
    // The boxes hold other text before the label is opened, so the checks below also show that the
    // old name, entry and comment are replaced, not added to.
    compose(window, QStringLiteral("TYPED"), {QStringLiteral("GOES")}, {QStringLiteral("away")});
    // Chosen before the label is opened, and away from the first label, so that the last check can
    // tell whether opening moves the choice.
    window.Optlabel.at(static_cast<std::size_t>(Label::fromIndex(6)->button()))->click();

    PrintedLabels* labels = printedLabelsOf(window);
    // Typed in lower case, this must find ARCHIVE and leave out OTHER; the label found is then the
    // one that Open acts on, without a click on its row.
    QTest::keyClicks(labels->findChild<QLineEdit*>(QStringLiteral("searchBox")), QStringLiteral("archive"));
    QCOMPARE(column(listOf(labels), 1), QStringList{QStringLiteral("ARCHIVE")});
    button(labels, "openButton")->click();

    QVERIFY(!labels->isVisible());
    QCOMPARE(window.ndisk->text(), QStringLiteral("ARCHIVE"));
    // The entries went into the catalogue as NOTES, BUDGET; the list of the window holds them
    // sorted.
    QCOMPARE(rowsOf(window.files), (QStringList{QStringLiteral("BUDGET"), QStringLiteral("NOTES")}));
    QCOMPARE(window.txtcomm1.at(0)->text(), QStringLiteral("first"));
    QCOMPARE(window.txtcomm1.at(1)->text(), QString());
    QCOMPARE(window.txtcomm1.at(2)->text(), QStringLiteral("third"));
    QCOMPARE(window.txtcomm1.at(3)->text(), QString());
    // The label chosen on the sheet stays chosen.
    QCOMPARE(Label::atPage(window.colpos, window.linepos), Label::fromIndex(6));
}

void PrintedLabelsTest::deleteAsksFirst()
{
    WindowFixture fixture;
    fixture.catalogue.labels = {labelOf(QStringLiteral("FIRST")), labelOf(QStringLiteral("SECOND")),
                                labelOf(QStringLiteral("THIRD"))};
    // Ids 1 to 3 in the order of the list above, so the newest label is THIRD.
    for (qsizetype i = 0; i < fixture.catalogue.labels.size(); ++i) {
        fixture.catalogue.labels[i].id = i + 1;
    }
    Main& window = fixture.open();
    PrintedLabels* labels = printedLabelsOf(window);
    QTableView* list = listOf(labels);
    // Newest first, the rows are THIRD, SECOND, FIRST, so row 1 is SECOND: a label with a
    // neighbour on either side, which lets the choice after the deletion be checked.
    list->setCurrentIndex(list->model()->index(1, 0));

    fixture.boxes.answers.enqueue(AnswerNo);
    button(labels, "deleteButton")->click();
    QCOMPARE(fixture.catalogue.labels.size(), 3);
    // A reference into the list of boxes, so it is read before the next click adds another box,
    // which may move the elements.
    const ShownBox& asked = fixture.boxes.shown.last();
    QCOMPARE(asked.title, QStringLiteral("Comfirmation"));
    QCOMPARE(asked.style, int(StyleConfirmClear));
    // labelOf() took the time of printing from the clock, so the text is compared only up to the
    // point where that varies.
    QVERIFY(asked.text.startsWith(QStringLiteral("Delete the label SECOND, printed ")));

    fixture.boxes.answers.enqueue(AnswerYes);
    button(labels, "deleteButton")->click();
    // With SECOND gone, FIRST moves up from row 2 to row 1. The chosen row therefore keeps its
    // number, although it now stands for another label.
    QCOMPARE(column(list, 1), (QStringList{QStringLiteral("THIRD"), QStringLiteral("FIRST")}));
    // The label after it is chosen next.
    QCOMPARE(list->currentIndex().row(), 1);

    button(labels, "closeButton")->click();
    QVERIFY(!labels->isVisible());
}

void PrintedLabelsTest::aNewLabelShowsInTheOpenList()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    QTableView* list = listOf(printedLabelsOf(window));
    // Empty at first, so the row found at the end can only come from the print made while the list
    // was open.
    QCOMPARE(list->model()->rowCount(), 0);
    compose(window, QStringLiteral("JUST PRINTED"), {}, {});
    window.cmdprint->click();
    // Read without waiting: the fixture's catalogue has answered, and the list has been brought up
    // to date, by the time click() returns.
    QCOMPARE(column(list, 1), QStringList{QStringLiteral("JUST PRINTED")});
}

void PrintedLabelsTest::theListReadsAPageAtATime()
{
    WindowFixture fixture;
    // More labels than one page holds, with ids rising in the order of printing, so DISK 250 is
    // the newest and DISK 1 the oldest.
    for (int i = 1; i <= 250; ++i) {
        fixture.catalogue.labels.append(labelOf(QStringLiteral("DISK %1").arg(i)));
        fixture.catalogue.labels.last().id = i;
    }
    // Kept equal to the highest id given by hand above.
    fixture.catalogue.lastId = 250;
    Main& window = fixture.open();
    window.show();
    PrintedLabels* labels = printedLabelsOf(window);
    QTableView* list = listOf(labels);
    // The window has to be on screen with its list laid out before scrolling can ask for more
    // rows.
    QVERIFY(QTest::qWaitForWindowExposed(labels));
    // Gives pending events time to run, so that a list which read further pages without being
    // scrolled would show it in the two checks that follow.
    QTest::qWait(50);
    QCOMPARE(list->model()->rowCount(), PrintedLabels::pageSize);
    QCOMPARE(fixture.catalogue.searched.size(), 1);
    // Scrolled to its end, the list reads the next page, up to the last.
    for (int shown = PrintedLabels::pageSize; shown < 250; shown += PrintedLabels::pageSize) {
        QCOMPARE(list->model()->rowCount(), shown);
        list->scrollToBottom();
        // Waits, because the rows may be added only once events have run. The last page can be a
        // short one: with a page of 100, for instance, the counts would go 100, 200, 250, which is
        // why the sum is capped.
        QTRY_COMPARE(list->model()->rowCount(), std::min(shown + PrintedLabels::pageSize, 250));
    }
    // The oldest label comes last, which holds only when the pages were joined in order, up to the
    // end.
    QCOMPARE(column(list, 1).last(), QStringLiteral("DISK 1"));
}

void PrintedLabelsTest::printFindOpenAndPrintAgain()
{
    // Declared before the catalogue and the fixture, so it is destroyed after them and the folder
    // outlives what uses the file in it.
    QTemporaryDir data;
    // The folder "Quillet" is not made beforehand: the catalogue has to create it, or the prints
    // below would bring up a message.
    SqliteCatalogue catalogue(data.filePath(QStringLiteral("Quillet/labels.sqlite")));
    WindowFixture fixture;
    Main& window = fixture.open(fixture.printer, fixture.boxes, catalogue);
    window.show();
    const QStringList secondEntries{QStringLiteral("BUDGET"), QStringLiteral("TAXES")};
    const QStringList secondComments{QStringLiteral("2026 figures"), QStringLiteral("Déclaration")};
    compose(window, QStringLiteral("HOME"), {QStringLiteral("LETTER")}, {QStringLiteral("to Ada")});
    window.cmdprint->click();
    compose(window, QStringLiteral("ACCOUNTS"), secondEntries, secondComments);
    window.cmdprint->click();
    compose(window, QStringLiteral("PHOTOS"), {QStringLiteral("IMG_0001")}, {});
    window.cmdprint->click();
    QCOMPARE(fixture.printer.jobs.size(), 3);
    // The catalogue records after click() has returned, so the list is opened only once all three
    // labels can be found; otherwise it might be read too early.
    QTRY_COMPARE(diskNamesFound(catalogue, QString()).size(), 3);

    PrintedLabels* labels = printedLabelsOf(window);
    QTableView* list = listOf(labels);
    QCOMPARE(column(list, 1),
             (QStringList{QStringLiteral("PHOTOS"), QStringLiteral("ACCOUNTS"), QStringLiteral("HOME")}));
    // The entry is TAXES, in capitals and without an ending; the search must find it from
    // "taxes.xls" all the same.
    QTest::keyClicks(labels->findChild<QLineEdit*>(QStringLiteral("searchBox")), QStringLiteral("taxes.xls"));
    QCOMPARE(column(list, 1), QStringList{QStringLiteral("ACCOUNTS")});
    // ACCOUNTS was the second print on a new sheet, so it went on index 1, the top centre label.
    QCOMPARE(column(list, 2), QStringList{QStringLiteral("Top centre")});
    // The place of the entry counts from 1: BUDGET is file 1 and TAXES is file 2.
    QCOMPARE(column(list, 4), QStringList{QStringLiteral("file 2 'TAXES'")});
    // Return in the search box has to do what the Open button does: close the list and fill the
    // boxes from the label found.
    QTest::keyClick(labels->findChild<QLineEdit*>(QStringLiteral("searchBox")), Qt::Key_Return);

    QVERIFY(!labels->isVisible());
    QCOMPARE(window.ndisk->text(), QStringLiteral("ACCOUNTS"));
    QCOMPARE(rowsOf(window.files), secondEntries);
    QCOMPARE(window.txtcomm1.at(0)->text(), secondComments.at(0));
    QCOMPARE(window.txtcomm1.at(1)->text(), secondComments.at(1));
    // Printed again on the next free label: the fourth, the middle left.
    window.cmdprint->click();
    QCOMPARE(fixture.printer.jobs.size(), 4);
    // The expected document is built from the texts as first typed. It can match only if the texts
    // came back from the file unchanged, accents included, and were placed for index 3.
    QCOMPARE(fixture.printer.jobs.at(3).document,
             labelOf(QStringLiteral("ACCOUNTS"), secondEntries, secondComments, *Label::fromIndex(3)).document);
    // Printing an opened label again adds a second record and leaves the first one in place.
    QTRY_COMPARE(diskNamesFound(catalogue, QStringLiteral("accounts")).size(), 2);
    // An empty search with a count of 1 gives just the newest label, which is the one printed
    // last.
    const FoundLabels newest = catalogue.search(QString(), 0, 1);
    QCOMPARE(newest.labels.front().label, *Label::fromIndex(3));
    QVERIFY2(catalogueMessages(fixture.boxes).isEmpty(),
             qPrintable(catalogueMessages(fixture.boxes).join(QLatin1Char('|'))));
}

void PrintedLabelsTest::faultsAreToldAndPrintingGoesOn_data()
{
    // Chooses how the file or its folder is prepared. The test compares it with "garbage" and
    // "read-only"; any other word takes the branch that locks the file, so a new kind of fault
    // needs a branch of its own.
    QTest::addColumn<QString>("fault");
    // The words that must come right after the path and its closing bracket. What follows them in
    // the message is not compared.
    QTest::addColumn<QString>("told");
    QTest::addRow("garbage in place of the catalogue") << QStringLiteral("garbage") << QStringLiteral(" was damaged: ");
    QTest::addRow("a read-only folder") << QStringLiteral("read-only")
                                        << QStringLiteral(" cannot be opened: its folder cannot be written.");
    QTest::addRow("locked past the timeout")
        << QStringLiteral("locked") << QStringLiteral(" is in use by another program");
}

void PrintedLabelsTest::faultsAreToldAndPrintingGoesOn()
{
    QFETCH(QString, fault);
    QFETCH(QString, told);
    QTemporaryDir data;
    const QString path = data.filePath(QStringLiteral("Quillet/labels.sqlite"));
    // Made by the test itself, because the garbage is written into this folder and the read-only
    // case takes its permissions away.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Sixteen bytes repeated a hundred times, 1600 in all. The file must not be empty, since
    // SQLite takes an empty file for a new database.
    const QByteArray garbage = QByteArray("not a catalogue\n").repeated(100);
    std::unique_ptr<OtherProgram> other;
    if (fault == QStringLiteral("garbage")) {
        write(path, garbage);
    } else if (fault == QStringLiteral("read-only")) {
        // The folder can still be read and entered, but no file can be created in it, and there is
        // no catalogue in it yet.
        QVERIFY(QFile::setPermissions(QFileInfo(path).absolutePath(), QFile::ReadOwner | QFile::ExeOwner));
    } else {
        {
            // Creates the file with its table, which the DELETE below needs. The inner block ends
            // this catalogue before the other connection takes its lock.
            SqliteCatalogue before(path);
            QCOMPARE(recorded(before, labelOf(QStringLiteral("BEFORE"))).kind, CatalogueStatus::Kind::Done);
        }
        other = std::make_unique<OtherProgram>(path);
        // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first change, so the
        // window's recordings meet a locked file from the start.
        QVERIFY(other->exec(QStringLiteral("BEGIN IMMEDIATE")));
        // This change is never committed: the transaction stays open until the ROLLBACK at the
        // end, so the lock lasts through both prints.
        QVERIFY(other->exec(QStringLiteral("DELETE FROM labels")));
    }

    SqliteCatalogue catalogue(path, {300});
    WindowFixture fixture;
    Main& window = fixture.open(fixture.printer, fixture.boxes, catalogue);
    compose(window, QStringLiteral("DISK"), {QStringLiteral("REPORT")}, {});
    window.cmdprint->click();
    // The message comes when the catalogue answers, some time after the click, so it is waited for
    // before its text is read.
    QTRY_COMPARE(catalogueMessages(fixture.boxes).size(), 1);
    const QString message = catalogueMessages(fixture.boxes).first();
    QVERIFY2(message.startsWith(QStringLiteral("The catalogue of printed labels (") + path + QLatin1Char(')') + told),
             qPrintable(message));
    QCOMPARE(fixture.boxes.shown.last().title, QStringLiteral("System Message"));

    // Printing goes on as before, and the fault is not told again.
    window.cmdprint->click();
    QCOMPARE(fixture.printer.jobs.size(), 2);
    // Both prints moved the sheet on, from index 0 to 1 and then to 2, fault or no fault.
    QCOMPARE(Label::atPage(window.colpos, window.linepos), Label::fromIndex(2));
    // A fixed wait, because the count is 1 already: QTRY_COMPARE would be content at once, before
    // a second message had time to appear.
    QTest::qWait(400);
    QCOMPARE(catalogueMessages(fixture.boxes).size(), 1);

    if (fault == QStringLiteral("garbage")) {
        // The garbage is kept aside, and the new catalogue holds both labels.
        const QStringList aside =
            QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("labels.sqlite.damaged-*")}, QDir::Files);
        // Exactly one file was set aside: the second print finds a working catalogue and must not
        // move that one away too.
        QCOMPARE(aside.size(), 1);
        QVERIFY(message.contains(aside.first()));
        // Byte for byte what was written, so a user can still get at the damaged file, whose name
        // the message gives.
        QCOMPARE(contentsOf(QFileInfo(path).absolutePath() + QLatin1Char('/') + aside.first()), garbage);
        QCOMPARE(diskNamesFound(catalogue, QString()).size(), 2);
    }
    // Set only in the locked case. The transaction is ended here, before the connection is closed
    // by its destructor.
    if (other) {
        QVERIFY(other->exec(QStringLiteral("ROLLBACK")));
    }
}

void PrintedLabelsTest::twoWindowsPrintingInTurn()
{
    QTemporaryDir data;
    const QString path = data.filePath(QStringLiteral("Quillet/labels.sqlite"));
    // Two catalogues on one file, each with its own window, printer and boxes, as when the program
    // runs twice. The file is all they share.
    SqliteCatalogue firstCatalogue(path);
    SqliteCatalogue secondCatalogue(path);
    WindowFixture first;
    WindowFixture second;
    Main& one = first.open(first.printer, first.boxes, firstCatalogue);
    Main& two = second.open(second.printer, second.boxes, secondCatalogue);
    for (int i = 1; i <= 2; ++i) {
        compose(one, QStringLiteral("ONE %1").arg(i), {}, {});
        one.cmdprint->click();
        // Asked of the other window's catalogue, so it shows that a record reaches both. The
        // counts run 1 and 3 here, 2 and 4 after the second window has printed. Waiting each time
        // also fixes the order of the records, which the lists below rely on.
        QTRY_COMPARE(diskNamesFound(secondCatalogue, QString()).size(), 2 * i - 1);
        compose(two, QStringLiteral("TWO %1").arg(i), {}, {});
        two.cmdprint->click();
        QTRY_COMPARE(diskNamesFound(firstCatalogue, QString()).size(), 2 * i);
    }
    const QStringList all{QStringLiteral("TWO 2"), QStringLiteral("ONE 2"), QStringLiteral("TWO 1"),
                          QStringLiteral("ONE 1")};
    QCOMPARE(diskNamesFound(firstCatalogue, QString()), all);
    QCOMPARE(diskNamesFound(secondCatalogue, QString()), all);
    // Taking turns on one file must not bring up a message in either window, such as that the
    // catalogue is in use.
    QVERIFY2(catalogueMessages(first.boxes).isEmpty() && catalogueMessages(second.boxes).isEmpty(),
             qPrintable((catalogueMessages(first.boxes) + catalogueMessages(second.boxes)).join(QLatin1Char('|'))));
}

// Supplies main() with the QApplication the widgets need. Because the class with Q_OBJECT stands
// in a .cpp file, the output of moc is included after it.
QTEST_MAIN(PrintedLabelsTest)
#include "tst_printedlabels.moc"
