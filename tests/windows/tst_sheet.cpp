// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet in the tray: the window remembers which labels are printed on,
// shows them, goes on to the next free one, and asks before printing on a
// used one again.

#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString again = QStringLiteral("The MIDDLE CENTER label was already printed on. Print on it again?");
// One wording serves all three occasions: a full sheet at start, the ninth label printed, and the
// menu item.
const QString newSheet = QStringLiteral("Start a new sheet? All nine labels will count as free.");

// Builds a whole queue to assign to the fake boxes, replacing whatever an earlier step left there.
// Answers are used from the front, and the checklist takes none.
QQueue<int> answers(std::initializer_list<int> list)
{
    QQueue<int> queue;
    for (const int answer : list) {
        queue.enqueue(answer);
    }
    return queue;
}

// Gives the index in Optlabel, which runs down the columns: 0 top left, 1 middle left, 3 top
// centre, 6 top right, 8 bottom right. It is -1 when no button is checked, which no test expects.
int chosen(const Main& window)
{
    for (int i = 0; i < 9; ++i) {
        if (window.Optlabel.at(static_cast<std::size_t>(i))->isChecked()) {
            return i;
        }
    }
    return -1;
}

// The names come in Optlabel order, so they can be compared with expectedPosition(i) index by
// index.
QStringList names(const Main& window)
{
    QStringList all;
    for (const PositionButton* button : window.Optlabel) {
        all += button->accessibleName();
    }
    return all;
}

} // namespace

// Two numberings meet in these tests. The saved text has one digit for each label in reading
// order, 1 for used, while Optlabel runs down the columns. Text position row * 3 + column is
// button column * 3 + row, so the second digit, the top centre, is button 3. Qt Test runs a test
// that has a _data function once for each of its rows.
class SheetTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void startsOnTheSheetAsItWasLeft();
    void labelsAreMarkedUsedAndFreeByHand();
    void aFullSheetAtStartIsAskedAboutOnceShown_data();
    void aFullSheetAtStartIsAskedAboutOnceShown();
    void garbledStateIsANewSheetQuietly();
    void printedLabelIsUsedAndTheNextChosen();
    void failedOrRefusedPrintChangesNothing_data();
    void failedOrRefusedPrintChangesNothing();
    void usedLabelAsksOnceMore_data();
    void usedLabelAsksOnceMore();
    void ninthLabelOffersANewSheet();
    void newSheetFromTheMenu();
    void clearKeepsTheSheet();
};

void SheetTest::startsOnTheSheetAsItWasLeft()
{
    WindowFixture fixture;
    fixture.sheet.text = QStringLiteral("110000000"); // top left and top centre
    const Main& window = fixture.open();
    QStringList expected;
    for (int i = 0; i < 9; ++i) {
        expected += QString::fromLatin1(expectedPosition(i).spoken);
    }
    // The first two digits of the text are buttons 0 and 3, not 0 and 1; mixing up the numberings
    // would mark the middle left instead.
    expected[0] += QStringLiteral(", used");
    expected[3] += QStringLiteral(", used");
    QCOMPARE(names(window), expected);
    QVERIFY(window.Optlabel.at(0)->isUsed() && window.Optlabel.at(3)->isUsed() && !window.Optlabel.at(6)->isUsed());
    QCOMPARE(chosen(window), 6); // top right
    QCOMPARE(window.colpos, 55);
    QCOMPARE(window.linepos, 3);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

// Text that cannot be read as a sheet must not stop the window or raise a box: it opens with nine
// free labels and the top left chosen.
void SheetTest::garbledStateIsANewSheetQuietly()
{
    WindowFixture fixture;
    fixture.sheet.text = QStringLiteral("not a sheet");
    const Main& window = fixture.open();
    QCOMPARE(chosen(window), 0);
    for (const PositionButton* button : window.Optlabel) {
        QVERIFY(!button->isUsed());
    }
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void SheetTest::printedLabelIsUsedAndTheNextChosen()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("DISK"));
    window.cmdprint->click();
    QCOMPARE(fixture.printer.jobs.size(), 1);
    // The first print writes all nine digits, though the fake sheet started with empty text.
    QCOMPARE(fixture.sheet.text, QStringLiteral("100000000"));
    QVERIFY(window.Optlabel.at(0)->isUsed());
    QCOMPARE(window.Optlabel.at(0)->accessibleName(), QStringLiteral("Top left, used"));
    QCOMPARE(chosen(window), 3); // top centre, next in reading order
    // The column moves along with the choice. The columns are 0, 27 and 55 from left to right, so
    // the next print lands on the new label.
    QCOMPARE(window.colpos, 27);

    // A held job took the label too.
    fixture.printer.outcome.status = PrintOutcome::Status::Held;
    // The disk name was not typed again: it is still in its box after a print, so this click can
    // print the next label at once.
    window.cmdprint->click();
    QCOMPARE(fixture.sheet.text, QStringLiteral("110000000"));
    QCOMPARE(chosen(window), 6);
}

// The first row stops at the question. The second gets past it and fails at the printer, so both
// ways of not printing are covered.
void SheetTest::failedOrRefusedPrintChangesNothing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("fails");
    QTest::newRow("answered No") << int(AnswerNo) << false;
    QTest::newRow("no printer") << int(AnswerYes) << true;
}

void SheetTest::failedOrRefusedPrintChangesNothing()
{
    QFETCH(int, answer);
    QFETCH(bool, fails);
    WindowFixture fixture;
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("DISK"));
    // Label 4 is chosen rather than the one the window starts on, so a choice that went back to
    // the first free label would be noticed.
    window.Optlabel.at(4)->click();
    fixture.boxes.answers.enqueue(answer);
    if (fails) {
        fixture.printer.outcome.status = PrintOutcome::Status::NoDefaultPrinter;
    }
    window.cmdprint->click();
    // Saves are counted rather than the text compared, so even writing the same sheet again would
    // fail here.
    QCOMPARE(fixture.sheet.saves, 0);
    QVERIFY(!window.Optlabel.at(4)->isUsed());
    QCOMPARE(chosen(window), 4);
}

void SheetTest::usedLabelAsksOnceMore_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes prints again") << int(AnswerYes);
    QTest::newRow("No prints nothing") << int(AnswerNo);
}

void SheetTest::usedLabelAsksOnceMore()
{
    QFETCH(int, answer);
    WindowFixture fixture;
    fixture.sheet.text = QStringLiteral("000010000"); // middle centre
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("DISK"));
    // The window opens on the first free label, so the used one has to be chosen by hand before it
    // can be printed on.
    window.Optlabel.at(4)->click();
    // The first answer is for the ordinary question and the second for the used label; the
    // checklist needs none.
    fixture.boxes.answers = answers({AnswerYes, answer});
    window.cmdprint->click();

    // The checklist and the question as ever, then the question of a used label.
    QCOMPARE(fixture.boxes.shown.size(), 3);
    QCOMPARE(fixture.boxes.shown.at(1).text, QStringLiteral("You are about to print on the MIDDLE CENTER label"));
    QCOMPARE(fixture.boxes.shown.at(2).text, again);
    QCOMPARE(fixture.boxes.shown.at(2).title, QStringLiteral("Comfirmation"));
    QCOMPARE(fixture.boxes.shown.at(2).style, 4388); // Yes/No, No the default
    QCOMPARE(fixture.printer.jobs.size(), answer == AnswerYes ? 1 : 0);
    // After a print the choice goes on from label 4 to the next in reading order, the middle
    // right, which is button 7. After a No it stays on 4.
    QCOMPARE(chosen(window), answer == AnswerYes ? 7 : 4);

    // No question for a used label when the first one was answered No.
    fixture.boxes.shown.clear();
    // Chosen again because the Yes row has moved on to button 7. Label 4 is used in both rows, so
    // only the No to the first question can keep the third box away.
    window.Optlabel.at(4)->click();
    fixture.boxes.answers = answers({AnswerNo});
    window.cmdprint->click();
    QCOMPARE(fixture.boxes.shown.size(), 2);
}

// Eight labels are used and the ninth is free, so the three boxes are the checklist, the question
// and the offer of a new sheet, with none about a used label.
void SheetTest::ninthLabelOffersANewSheet()
{
    WindowFixture fixture;
    fixture.sheet.text = QStringLiteral("111111110");
    Main& window = fixture.open();
    QCOMPARE(chosen(window), 8);
    window.ndisk->setText(QStringLiteral("LAST"));
    // Yes prints on the ninth label, and No turns down the new sheet offered after it.
    fixture.boxes.answers = answers({AnswerYes, AnswerNo});
    window.cmdprint->click();
    QCOMPARE(fixture.boxes.shown.size(), 3);
    QCOMPARE(fixture.boxes.shown.last().text, newSheet);
    // Answered No: the full sheet is kept.
    QCOMPARE(fixture.sheet.text, QStringLiteral("111111111"));
    QVERIFY(window.Optlabel.at(8)->isUsed());
}

void SheetTest::newSheetFromTheMenu()
{
    WindowFixture fixture;
    fixture.sheet.text = QStringLiteral("101000000");
    Main& window = fixture.open();
    QCOMPARE(window.mnusheet->title(), QStringLiteral("S&heet"));
    fixture.boxes.answers = answers({AnswerNo});
    window.mnunewsheet->trigger();
    QCOMPARE(fixture.boxes.shown.last().text, newSheet);
    // A No leaves the sheet neither saved nor changed on the buttons.
    QCOMPARE(fixture.sheet.saves, 0);
    QVERIFY(window.Optlabel.at(0)->isUsed());

    window.mnunewsheet->trigger(); // Yes
    // A new sheet is saved as nine zeros, not as empty text.
    QCOMPARE(fixture.sheet.text, QStringLiteral("000000000"));
    for (const PositionButton* button : window.Optlabel) {
        QVERIFY(!button->isUsed());
    }
    QCOMPARE(chosen(window), 0);
    // The top centre was chosen before, at column 27, so this shows that the print position went
    // back together with the button.
    QCOMPARE(window.colpos, 0);
    QCOMPARE(window.linepos, 3);
}

// Clear chooses the first free label rather than simply the top left: with label 0 used that is
// button 3, the top centre. The used mark stays and nothing is saved.
void SheetTest::clearKeepsTheSheet()
{
    WindowFixture fixture;
    fixture.sheet.text = QStringLiteral("100000000");
    Main& window = fixture.open();
    window.Optlabel.at(8)->click();
    window.cmdreset->click(); // Yes
    QCOMPARE(chosen(window), 3);
    QVERIFY(window.Optlabel.at(0)->isUsed());
    QCOMPARE(fixture.sheet.saves, 0);
}

// Sheet > Mark Label Used and Mark Label Free act on the chosen label as a
// print would: kept, shown on its button, and only the one that applies.
void SheetTest::labelsAreMarkedUsedAndFreeByHand()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    // Button 4 is the centre in both numberings, so the fifth digit is the one to change.
    window.Optlabel.at(4)->click(); // middle centre
    QVERIFY(window.mnumarkused->isEnabled());
    QVERIFY(!window.mnumarkfree->isEnabled());

    window.mnumarkused->trigger();
    QCOMPARE(fixture.sheet.text, QStringLiteral("000010000"));
    QVERIFY(window.Optlabel.at(4)->isUsed());
    QCOMPARE(window.Optlabel.at(4)->accessibleName(), QStringLiteral("Middle centre, used"));
    QCOMPARE(chosen(window), 4); // the chosen label stays chosen
    QVERIFY(!window.mnumarkused->isEnabled());
    QVERIFY(window.mnumarkfree->isEnabled());

    // Marking it free saves nine zeros and swaps the two menu items back, which makes the two
    // actions exact opposites.
    window.mnumarkfree->trigger();
    QCOMPARE(fixture.sheet.text, QStringLiteral("000000000"));
    QVERIFY(!window.Optlabel.at(4)->isUsed());
    QVERIFY(window.mnumarkused->isEnabled());
    QVERIFY(!window.mnumarkfree->isEnabled());
    QVERIFY(fixture.boxes.shown.isEmpty());

    // Choosing another label shows the items that apply to it.
    fixture.sheet.text.clear();
    // The middle centre is still the chosen label, so it is marked used again; the clicks that
    // follow go to a free label and back to this used one.
    window.mnumarkused->trigger();
    window.Optlabel.at(0)->click();
    QVERIFY(window.mnumarkused->isEnabled());
    QVERIFY(!window.mnumarkfree->isEnabled());
    window.Optlabel.at(4)->click();
    QVERIFY(window.mnumarkfree->isEnabled());
    QVERIFY(!window.mnumarkused->isEnabled());
}

// The kept column is the text the sheet must hold once the box is answered.
void SheetTest::aFullSheetAtStartIsAskedAboutOnceShown_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("kept");
    QTest::newRow("Yes: a new sheet, the top left chosen") << int(AnswerYes) << QStringLiteral("000000000");
    QTest::newRow("No: the full sheet kept") << int(AnswerNo) << QStringLiteral("111111111");
}

void SheetTest::aFullSheetAtStartIsAskedAboutOnceShown()
{
    QFETCH(int, answer);
    QFETCH(QString, kept);
    WindowFixture fixture;
    fixture.sheet.text = QStringLiteral("111111111");
    // The answer is queued before the window opens, so it is ready whenever the box comes.
    fixture.boxes.answers = answers({answer});
    Main& window = fixture.open();
    QVERIFY(fixture.boxes.shown.isEmpty()); // not before the window shows
    window.show();
    QTRY_COMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().text, newSheet);
    QCOMPARE(fixture.sheet.text, kept);
    // True for both rows: a new sheet starts at the top left, and a full one has no free label to
    // go to, so the top left is chosen there too.
    QCOMPARE(chosen(window), 0);
    // Asked once: showing the window again asks nothing more.
    window.hide();
    window.show();
    // The count is already 1, so a waiting comparison would pass at once. The fixed wait gives a
    // second box time to turn up before the count is checked.
    QTest::qWait(50);
    QCOMPARE(fixture.boxes.shown.size(), 1);
}

QTEST_MAIN(SheetTest)
#include "tst_sheet.moc"
