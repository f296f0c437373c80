// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "views/directorylist.h"
#include "views/entrylist.h"
#include "views/filelist.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// A window with a job worth clearing: name, an entry, comments, the
// bottom-right label, and the window in file-picking mode.
Main& openFilled(WindowFixture& fixture)
{
    QFile file(fixture.directory.filePath(QStringLiteral("REPORT.DOC")));
    // QVERIFY leaves its function with a plain return, which a function returning a reference
    // cannot have, so it stands in a lambda. A failure here is recorded but does not stop
    // openFilled.
    [&] { QVERIFY(file.open(QIODevice::WriteOnly)); }();
    file.close();
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("Name"));
    window.txtcomm1.at(0)->setText(QStringLiteral("first"));
    window.txtcomm1.at(9)->setText(QStringLiteral("last"));
    window.Optlabel.at(8)->click();
    // Picking mode has to be entered before the add. Callers check that files then holds one
    // entry, so that clearing has something to remove.
    window.cmdselfile->click();
    window.cmdadd->click();
    return window;
}

} // namespace

// Each test builds a WindowFixture of its own, so no answers, recorded boxes or window state carry
// over from one to the next. Buttons are clicked as a user would, and the questions asked are read
// back from fixture.boxes.shown.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void clearEmptiesTheJobAndReturnsToTopLeft();
    void clearAnsweredNoKeepsEverything();
    void clearBeforePickingLeavesTheListsAtRoot();
    void exitAsksAndEndsOnlyOnYes();
    void closingTheWindowAsksNothing();
    void aboutShowsTheAboutText();
};

void CommandsTest::clearEmptiesTheJobAndReturnsToTopLeft()
{
    WindowFixture fixture;
    Main& window = openFilled(fixture);
    QCOMPARE(window.files->count(), 1);

    // No answer is queued, so the fake's default reply lets the clearing go ahead; contrast the
    // test that queues AnswerNo.
    window.cmdreset->click();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().text, QStringLiteral("Clear all data?"));
    QCOMPARE(fixture.boxes.shown.first().title, QStringLiteral("Comfirmation"));
    QCOMPARE(fixture.boxes.shown.first().style, 4388);

    QCOMPARE(window.files->count(), 0);
    QVERIFY(window.ndisk->text().isEmpty());
    for (const QLineEdit* comment : window.txtcomm1) {
        QVERIFY(comment->text().isEmpty());
        // isVisible is true only while the window itself is shown, which openFilled sees to.
        QVERIFY(comment->isVisible());
    }
    // Clearing also leaves picking mode: the file list is hidden and the button that opens it is
    // back.
    QVERIFY(!window.listfile->isVisible());
    QVERIFY(window.cmdselfile->isVisible());
    QVERIFY(window.Optlabel.at(0)->isChecked());
    // The position has to move along with the radio button, since printing goes by these numbers:
    // 55 and 39 become 0 and 3.
    QCOMPARE(window.colpos, 0);
    QCOMPARE(window.linepos, 3);
    // The picker starts over at the root, not at the temporary directory the window was started
    // in.
    QCOMPARE(window.drive->currentText(), QStringLiteral("/"));
    QCOMPARE(window.drivedir->path(), QStringLiteral("/"));
    QCOMPARE(window.listfile->path(), QStringLiteral("/"));

    window.ndisk->setText(QStringLiteral("Again"));
    window.cmdprint->click();
    // Box 0 was the question about clearing, so index 2 is the second box that printing shows. It
    // names the label from the state after clearing, not the bottom-right one chosen before.
    QCOMPARE(fixture.boxes.shown.at(2).text, QStringLiteral("You are about to print on the TOP LEFT label"));
}

void CommandsTest::clearAnsweredNoKeepsEverything()
{
    WindowFixture fixture;
    Main& window = openFilled(fixture);
    QCOMPARE(window.files->count(), 1);
    // The job is taken as a copy of its values before the click, to compare with the one built
    // afterwards.
    const LabelJob before = window.labelJob();

    // Answers are queued before the click, because the box is asked and answered while click()
    // runs.
    fixture.boxes.answers.enqueue(AnswerNo);
    window.cmdreset->click();
    const LabelJob after = window.labelJob();
    QCOMPARE(after.diskName, before.diskName);
    QCOMPARE(after.entries, before.entries);
    QCOMPARE(after.comments, before.comments);
    // Written as numbers, not compared with the job before, so this also pins the position of the
    // bottom-right label.
    QCOMPARE(after.column, 55);
    QCOMPARE(after.line, 39);
    QVERIFY(window.Optlabel.at(8)->isChecked());
    QVERIFY(window.listfile->isVisible()); // still picking files
}

void CommandsTest::clearBeforePickingLeavesTheListsAtRoot()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    // The picker has not been opened yet, so clearing must set its place in advance: opening it
    // afterwards must show the root and not go back to the starting directory.
    window.cmdreset->click();
    window.cmdselfile->click();
    QCOMPARE(window.drive->currentText(), QStringLiteral("/"));
    QCOMPARE(window.drivedir->path(), QStringLiteral("/"));
    QCOMPARE(window.listfile->path(), QStringLiteral("/"));
}

void CommandsTest::exitAsksAndEndsOnlyOnYes()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("Kept"));

    // The same window is asked twice. No must leave it open with its text, so that Yes then has a
    // window to end.
    fixture.boxes.answers.enqueue(AnswerNo);
    window.cmdexit->click();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().text, QStringLiteral("Exit Quillet?"));
    QCOMPARE(fixture.boxes.shown.first().title, QStringLiteral("Comfirmation of exit"));
    QCOMPARE(fixture.boxes.shown.first().style, 4404);
    QVERIFY(window.isVisible());
    QCOMPARE(window.ndisk->text(), QStringLiteral("Kept"));

    fixture.boxes.answers.enqueue(AnswerYes);
    window.cmdexit->click();
    // The fixture still owns the window after it closes, so it can be asked whether it is visible.
    QVERIFY(!window.isVisible());
}

void CommandsTest::closingTheWindowAsksNothing()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("Gone"));
    // close() returns true when the window accepted the close. Only the Exit button asks; closing
    // the window itself goes straight through.
    QVERIFY(window.close());
    QVERIFY(fixture.boxes.shown.isEmpty());
    QVERIFY(fixture.firstStart.value); // closing in compose mode leaves the flag alone
}

void CommandsTest::aboutShowsTheAboutText()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.munalp->trigger();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    // The version macro is a string literal joined to its neighbours when compiled, so the
    // expected text follows the version being built. Line breaks and leading spaces are compared
    // exactly.
    QCOMPARE(fixture.boxes.shown.first().text,
             QStringLiteral("QUILLET V" QUILLET_VERSION " (16 Bits)\r\n\r\nWriten by : The Quillet developers\r\n\r\n"
                            "This is a simple software to print\r\n      labels for your 3 1/2 disks"));
    QCOMPARE(fixture.boxes.shown.first().title, QStringLiteral("System Message"));
    QCOMPARE(fixture.boxes.shown.first().style, 48);
}

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
