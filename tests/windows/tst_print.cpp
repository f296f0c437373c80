// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Drives the window's printing from the choice of a label to the document handed to the printer,
// with a fixture that records the boxes shown and the jobs sent. Choosing a button sets colpos and
// linepos, and these decide where the text lands in the document. Printing then shows the
// checklist, next the question naming the label, and only after both does a job go out. The tests
// read boxes and jobs back by index, so the order and number of boxes matter. A printed label
// counts as used and the window moves on to a free one, so a test that needs the earlier job or
// label takes it beforehand or chooses it again.
const QString checklist = QStringLiteral("Quillet is about to print.\r\n"
                                         "Make sure that:\r\n"
                                         "1 - The printer is on-line\r\n"
                                         "2 -  The sheet of label is in the tray.\r\n"
                                         "3- The small margine of the sheet\r\n"
                                         "       of label is FACE DOWN");

// The label goes in as the window spells it, in capitals: "TOP LEFT" gives "You are about to print
// on the TOP LEFT label".
QString question(const QString& label)
{
    return QStringLiteral("You are about to print on the ") + label + QStringLiteral(" label");
}

} // namespace

// Each test builds its own WindowFixture, so the lists of boxes and jobs start empty and the
// counts compared are totals for that test alone. Qt Test pairs a slot with the one of the same
// name ending in _data and runs it once per row.
class PrintTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each data row, so no case
    // runs without the check on warnings.
    void init() { failOnStrayWarnings(); }
    void positionButtonsChooseTheLabel_data();
    void positionButtonsChooseTheLabel();
    void indexOutsideTheSheetChangesNothing();
    void choosingFromCodeOrKeyboardChoosesTheLabel();
    void printsTheChosenLabelAfterBothDialogs();
    void answeringNoPrintsNothing();
    void emptyNameIsRefusedAfterBothDialogs();
    void printingTwiceMakesTwoSameJobs();
    void clearIsHiddenOnlyWhilePrinting_data();
    void clearIsHiddenOnlyWhilePrinting();
};

void PrintTest::positionButtonsChooseTheLabel_data()
{
    // The names and types of the columns must match the QFETCH lines of the test, or the fetch
    // fails at run time.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("label");
    for (int i = 0; i < 9; ++i) {
        const ExpectedPosition& expected = expectedPosition(i);
        QTest::addRow("Optlabel(%d) %s", i, expected.question)
            << i << expected.column << expected.line << QString::fromLatin1(expected.question);
    }
}

void PrintTest::positionButtonsChooseTheLabel()
{
    QFETCH(int, index);
    QFETCH(int, column);
    QFETCH(int, line);
    QFETCH(QString, label);

    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("DISKS")); // odd length: centred with no rounding
    window.Optlabel.at(static_cast<std::size_t>(index))->click();
    QCOMPARE(window.colpos, column);
    QCOMPARE(window.linepos, line);
    // The buttons are one exclusive group.
    for (std::size_t i = 0; i < window.Optlabel.size(); ++i) {
        // Checking all nine buttons, not just the clicked one, shows that the earlier choice was
        // let go.
        QCOMPARE(window.Optlabel.at(i)->isChecked(), static_cast<int>(i) == index);
    }
    // Clicking the chosen button again keeps the choice.
    window.Optlabel.at(static_cast<std::size_t>(index))->click();
    QCOMPARE(window.colpos, column);

    window.cmdprint->click();
    // Box 0 is the checklist; the question naming the label is box 1.
    QCOMPARE(fixture.boxes.shown.at(1).text, question(label));
    QCOMPARE(fixture.printer.jobs.size(), 1);
    const QList<QByteArray> lines = fixture.printer.jobs.first().document.split('\n');
    // For the middle center label linepos is 21: 35 line feeds, which split into 36 pieces, the
    // last one empty.
    QCOMPARE(lines.size(), line + 14 + 1); // the last line feed ends the last line
    // The name stands two lines below linepos and ten characters right of colpos. For the middle
    // center label (27, 21) that is piece 23: 37 spaces, then DISKS.
    QCOMPARE(lines.at(line + 2), QByteArray(column + 10, ' ') + "DISKS");
    // The first comment is empty here, yet its line still carries the spaces that lead up to it.
    QCOMPARE(lines.at(line + 4), QByteArray(column + 10, ' '));
}

void PrintTest::indexOutsideTheSheetChangesNothing()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    // Starts from a label other than the top left one a new window has chosen, so a bad index that
    // fell back to the start would show as well.
    window.Optlabel_Click(7);
    // -1 and 9 lie just outside the valid 0 to 8; 100 is far outside.
    for (const int index : {-1, 9, 100}) {
        window.Optlabel_Click(index);
        QCOMPARE(window.colpos, 55);
        QCOMPARE(window.linepos, 21);
    }
}

void PrintTest::choosingFromCodeOrKeyboardChoosesTheLabel()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    // What an accessibility client's toggle action does.
    window.Optlabel.at(4)->setChecked(true);
    // setChecked() emits toggled but not clicked, so the position moves only if the window follows
    // the checked state and not clicks alone.
    QCOMPARE(window.colpos, 27);
    QCOMPARE(window.linepos, 21);
    window.activateWindow();
    // A widget gets the keyboard focus only in an active window, and activation may come later
    // than the request, hence the wait before setFocus().
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Optlabel.at(4)->setFocus();
    QTest::keyClick(window.Optlabel.at(4), Qt::Key_Down);
    QVERIFY(window.Optlabel.at(5)->isChecked());
    // Button numbers run down the columns of the sheet: one down from 4 is 5, in the same column
    // and 18 lines lower (21 to 39).
    QCOMPARE(window.linepos, 39);
}

void PrintTest::printsTheChosenLabelAfterBothDialogs()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("Backups"));
    window.txtcomm1.at(0)->setText(QStringLiteral("first"));
    window.Optlabel.at(5)->click();
    const LabelJob job = window.labelJob(); // once printed on, the window goes on to the next free label
    window.cmdprint->click();

    QCOMPARE(fixture.boxes.shown.size(), 2);
    QCOMPARE(fixture.boxes.shown.at(0).text, checklist);
    QCOMPARE(fixture.boxes.shown.at(0).title, QStringLiteral("System Message"));
    QCOMPARE(fixture.boxes.shown.at(0).style, 48);
    QCOMPARE(fixture.boxes.shown.at(1).text, question(QStringLiteral("BOTTOM CENTER")));
    QCOMPARE(fixture.boxes.shown.at(1).title, QStringLiteral("Comfirmation"));
    QCOMPARE(fixture.boxes.shown.at(1).style, 4132);

    QCOMPARE(fixture.printer.jobs.size(), 1);
    QCOMPARE(fixture.printer.jobs.first().title, QStringLiteral("Quillet label Backups"));
    // Compares with the job taken before the click; labelJob() called now would describe the newly
    // chosen label. The lines checked next do not rely on labelDocument(), so they would catch a
    // mistake made on both sides of this comparison.
    QCOMPARE(fixture.printer.jobs.first().document, labelDocument(labelPage(job)));
    const QList<QByteArray> lines = fixture.printer.jobs.first().document.split('\n');
    for (int i = 0; i < 41; ++i) {
        QCOMPARE(lines.at(i), QByteArray(" "));
    }
    QCOMPARE(lines.at(43), QByteArray(27, ' ') + "          first");

    // Nothing of the job changed but the label: the bottom centre one is
    // used now, and the next free one (bottom right) is chosen.
    QCOMPARE(window.ndisk->text(), QStringLiteral("Backups"));
    QCOMPARE(window.colpos, 55);
    QCOMPARE(window.linepos, 39);
    // From 5 to 8 passes over 6 and 7, which are free too: the next label is sought along the row,
    // not by button number.
    QVERIFY(window.Optlabel.at(8)->isChecked());
}

void PrintTest::answeringNoPrintsNothing()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("DISK"));
    // One queued No stops the print although two boxes appear: it answers the question, not the
    // checklist.
    fixture.boxes.answers.enqueue(AnswerNo);
    window.cmdprint_Click();
    QCOMPARE(fixture.boxes.shown.size(), 2);
    QVERIFY(fixture.printer.jobs.isEmpty());
    // The window is never shown here, so isVisible() would be false whatever happened; isHidden()
    // tells only whether the button itself was hidden.
    QVERIFY(!window.cmdreset->isHidden());
}

void PrintTest::emptyNameIsRefusedAfterBothDialogs()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.cmdprint_Click();
    // The name is checked last, so the refusal is the third box and the question still names the
    // label.
    QCOMPARE(fixture.boxes.shown.size(), 3);
    QCOMPARE(fixture.boxes.shown.at(0).text, checklist);
    QCOMPARE(fixture.boxes.shown.at(1).text, question(QStringLiteral("TOP LEFT")));
    QCOMPARE(fixture.boxes.shown.at(2).text, QStringLiteral("You MUST entrer an name"));
    QCOMPARE(fixture.boxes.shown.at(2).title, QStringLiteral("System Message"));
    QVERIFY(fixture.printer.jobs.isEmpty());
}

void PrintTest::printingTwiceMakesTwoSameJobs()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("TWICE"));
    window.cmdprint_Click();
    // The printed label is used now and the next free one chosen: the same
    // label again, printed on once more after its own question.
    window.Optlabel.at(0)->click();
    window.cmdprint_Click();
    QCOMPARE(fixture.printer.jobs.size(), 2);
    // Byte for byte the same: that the label is already used changes the questions, not the
    // document.
    QCOMPARE(fixture.printer.jobs.at(0).document, fixture.printer.jobs.at(1).document);
    // Each print asks anew: the second checklist shows only its own text.
    QCOMPARE(fixture.boxes.shown.size(), 5);
    QCOMPARE(fixture.boxes.shown.at(2).text, checklist);
    QCOMPARE(fixture.boxes.shown.at(4).text,
             QStringLiteral("The TOP LEFT label was already printed on. Print on it again?"));
}

void PrintTest::clearIsHiddenOnlyWhilePrinting_data()
{
    // The status travels as a plain int, which QFETCH handles without the enum being registered as
    // a meta type, and is cast back in the test.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("printed") << int(PrintOutcome::Status::Printed) << QString();
    QTest::newRow("held") << int(PrintOutcome::Status::Held)
                          << QStringLiteral("The label is waiting in the queue of labels: the printer is paused.\r\n"
                                            "It prints when the printer is resumed (cupsenable labels).");
    QTest::newRow("failed") << int(PrintOutcome::Status::NoDefaultPrinter)
                            << QStringLiteral("The label was not printed: no default printer was found.\r\n"
                                              "Set up a printer and make it the default (for example with "
                                              "lpoptions -d NAME), then print again.\r\n"
                                              "The print system said: No default destination.");
}

void PrintTest::clearIsHiddenOnlyWhilePrinting()
{
    QFETCH(int, status);
    QFETCH(QString, message);

    WindowFixture fixture;
    Main& window = fixture.open();
    // isVisible() below is true only for a button in a shown window.
    window.show();
    window.ndisk->setText(QStringLiteral("DISK"));
    fixture.printer.outcome.status = PrintOutcome::Status(status);
    // Set for all three rows, but only the failed one quotes it in its message.
    fixture.printer.outcome.reason = QStringLiteral("No default destination.");
    // Starts false, so the test also fails if the printer is never reached and the hook never
    // runs.
    bool hiddenWhilePrinting = false;
    // Runs while the job is with the printer, the only moment the hidden button can be seen: by
    // the time cmdprint_Click() returns it is back.
    fixture.printer.whilePrinting = [&] { hiddenWhilePrinting = window.cmdreset->isHidden(); };
    window.cmdprint_Click();
    QVERIFY(hiddenWhilePrinting);
    QVERIFY(window.cmdreset->isVisible());
    // An empty message stands for a print with nothing to tell: just the checklist and the
    // question.
    if (message.isEmpty()) {
        QCOMPARE(fixture.boxes.shown.size(), 2);
    } else {
        // What went wrong is told through the message routine.
        QCOMPARE(fixture.boxes.shown.size(), 3);
        QCOMPARE(fixture.boxes.shown.last().text, message);
        QCOMPARE(fixture.boxes.shown.last().style, 48);
    }
    QCOMPARE(window.ndisk->text(), QStringLiteral("DISK"));
}

QTEST_MAIN(PrintTest)
#include "tst_print.moc"
