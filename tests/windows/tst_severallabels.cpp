// SPDX-License-Identifier: GPL-3.0-or-later
// The label on several labels in one pass, over fakes: what is asked, the one job of one page, and the labels counted
// as used only once the job was taken.

#include "printing/labelpage.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "windows/preview.h"
#include "windows/severallabels.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Only the start of the checklist is compared, so the rest of its wording may change without
// touching these tests.
const QString checklistStart = QStringLiteral("Quillet is about to print.");

// Indexes run in reading order, 0 the top left, 2 the top right and 8 the bottom right. Each
// result of fromIndex is dereferenced unchecked, so pass only indexes that name a label.
QList<Label> labels(std::initializer_list<int> indexes)
{
    QList<Label> list;
    for (const int index : indexes) {
        list += *Label::fromIndex(index);
    }
    return list;
}

// Goes through the menu action as a user would, then finds the window by its object name. The
// result is null when no such window hangs under the main one, and the tests also use that lookup
// to see whether it is still there.
SeveralLabels* openSeveral(Main& window)
{
    window.mnuseveral->trigger();
    return window.findChild<SeveralLabels*>(QStringLiteral("SeveralLabels"));
}

// Boxes are numbered in reading order, unlike Optlabel, which runs down the columns: the middle
// left is label_3 here but Optlabel.at(1) in the main window.
QCheckBox* box(SeveralLabels& several, int index)
{
    return several.findChild<QCheckBox*>(QStringLiteral("label_%1").arg(index));
}

// The callers look at boxes, jobs and sheet straight after this call, so the whole print has to be
// finished by the time click() returns.
void clickPrint(SeveralLabels& several) { several.findChild<QPushButton*>(QStringLiteral("printButton"))->click(); }

} // namespace

class SeveralLabelsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void questionNamesEveryLabel();
    void printsOneJobOfOnePageAndUsesThemAll();
    void usedAmongThemIsAskedOnce();
    void nothingIsUsedUnlessTheJobWasTaken();
    void previewDrawsEveryCheckedLabel();
};

// Pins the plural for three labels, the singular for one, and the names in capitals in the order
// of the list.
void SeveralLabelsTest::questionNamesEveryLabel()
{
    QCOMPARE(severalQuestion(labels({0, 1, 2})),
             QStringLiteral("You are about to print on 3 labels: TOP LEFT, TOP CENTER, TOP RIGHT"));
    QCOMPARE(severalQuestion(labels({8})), QStringLiteral("You are about to print on 1 label: BOTTOM RIGHT"));
}

void SeveralLabelsTest::printsOneJobOfOnePageAndUsesThemAll()
{
    WindowFixture fixture;
    fixture.sheet.text = QStringLiteral("000010000"); // the middle centre used
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("DISK"));
    // Optlabel 1 is label 3 in reading order, which is why the new window is expected to start
    // with labels({3}).
    window.Optlabel.at(1)->click(); // the middle left
    SeveralLabels* several = openSeveral(window);
    QVERIFY(several != nullptr);
    QCOMPARE(several->windowTitle(), QStringLiteral("Several Labels"));
    QCOMPARE(box(*several, 4)->accessibleName(), QStringLiteral("Middle centre, used"));
    QCOMPARE(box(*several, 3)->accessibleName(), QStringLiteral("Middle left"));
    QCOMPARE(several->labels(), labels({3}));
    // Counting starts at the chosen label and passes over used ones: three copies from 3 give 3, 5
    // and 6, because 4 is used.
    several->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(3);
    QCOMPARE(several->labels(), labels({3, 5, 6}));
    box(*several, 6)->click(); // any box may be changed
    box(*several, 8)->click();
    QCOMPARE(several->labels(), labels({3, 5, 8}));

    clickPrint(*several);
    // Two boxes only, the checklist and the question: label 4 is used but not checked, so nothing
    // is asked about it.
    QCOMPARE(fixture.boxes.shown.size(), 2);
    QVERIFY(fixture.boxes.shown.at(0).text.startsWith(checklistStart));
    QCOMPARE(fixture.boxes.shown.at(1).text,
             QStringLiteral("You are about to print on 3 labels: MIDDLE LEFT, MIDDLE RIGHT, BOTTOM RIGHT"));
    QCOMPARE(fixture.boxes.shown.at(1).title, QStringLiteral("Comfirmation"));
    // The expected page is built from the window's own job placed at three column and line pairs:
    // label 3 at 0, 21, label 5 at 55, 21 and label 8 at 55, 39. The order is that of the checked
    // labels.
    QCOMPARE(fixture.printer.jobs.size(), 1);
    QCOMPARE(fixture.printer.jobs.first().document,
             labelDocument(mergedPage(window.labelJob(), {{0, 21}, {55, 21}, {55, 39}})));
    QCOMPARE(fixture.printer.jobs.first().title, QStringLiteral("Quillet label DISK"));
    // The three printed labels join the one used before: 000010000 with 3, 5 and 8 added gives
    // 000111001.
    QCOMPARE(fixture.sheet.text, QStringLiteral("000111001"));
    QTRY_VERIFY(window.findChild<SeveralLabels*>(QStringLiteral("SeveralLabels")) == nullptr);
    QVERIFY(window.Optlabel.at(0)->isChecked()); // the next free one after the last, round to the top left
}

// Labels 0 and 2 are used, so the window starts on label 1, the first free one. Checking the two
// used boxes as well gives one free label between two used ones.
void SeveralLabelsTest::usedAmongThemIsAskedOnce()
{
    WindowFixture fixture;
    fixture.sheet.text = QStringLiteral("101000000");
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("DISK"));
    SeveralLabels* several = openSeveral(window);
    box(*several, 0)->click();
    box(*several, 2)->click();
    QCOMPARE(several->labels(), labels({0, 1, 2}));
    // The checklist takes no answer from the queue. The Yes goes to the question and the No to the
    // one about used labels, which names both of them in a single box.
    fixture.boxes.answers.enqueue(AnswerYes);
    fixture.boxes.answers.enqueue(AnswerNo);
    clickPrint(*several);
    QCOMPARE(fixture.boxes.shown.size(), 3);
    QCOMPARE(fixture.boxes.shown.at(2).text,
             QStringLiteral("The TOP LEFT and TOP RIGHT labels were already printed on. Print on them again?"));
    QVERIFY(fixture.printer.jobs.isEmpty());

    // Yes to both: printed, once.
    clickPrint(*several);
    // The count runs on from the first try: three boxes then and the same three now, six in all.
    QCOMPARE(fixture.boxes.shown.size(), 6);
    QCOMPARE(fixture.printer.jobs.size(), 1);
    QCOMPARE(fixture.sheet.text, QStringLiteral("111000000"));
}

void SeveralLabelsTest::nothingIsUsedUnlessTheJobWasTaken()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    SeveralLabels* several = openSeveral(window);
    // Two copies are asked for, so a label wrongly counted as used would show in the sheet's text.
    several->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);

    // No disk name: refused as Print refuses it.
    clickPrint(*several);
    QCOMPARE(fixture.boxes.shown.last().text, QStringLiteral("You MUST entrer an name"));
    QVERIFY(fixture.printer.jobs.isEmpty());

    // Worded as for a single label, the window left open.
    window.ndisk->setText(QStringLiteral("DISK"));
    fixture.printer.outcome.status = PrintOutcome::Status::NotAccepting;
    clickPrint(*several);
    QCOMPARE(fixture.boxes.shown.last().text,
             QStringLiteral("The label was not printed: the printer labels is not accepting jobs.\r\n"
                            "Let it accept jobs again (cupsaccept labels), then print again."));
    // The fake sheet began with empty text and still has it, so neither the refused print nor the
    // failed one saved anything.
    QVERIFY(fixture.sheet.text.isEmpty());
    QVERIFY(window.findChild<SeveralLabels*>(QStringLiteral("SeveralLabels")) != nullptr);
}

void SeveralLabelsTest::previewDrawsEveryCheckedLabel()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("DISK"));
    // Offscreen, showing a tool window raises it, which the platform cannot do.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    // The preview is opened before the other window, so what follows checks that an open preview
    // keeps up with the boxes checked there.
    window.mnupreview->trigger();
    auto* preview = window.findChild<Preview*>(QStringLiteral("Preview"));
    QVERIFY(preview != nullptr);
    QVERIFY(preview->scene().also.isEmpty());

    SeveralLabels* several = openSeveral(window);
    several->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(3);
    // The chosen label stays apart from the others: with three copies, chosen is the top left and
    // also holds just the other two, so also.at(1) is the third label, index 2.
    QCOMPARE(preview->scene().chosen, Label());
    QCOMPARE(preview->scene().also.size(), 2);
    QCOMPARE(preview->scene().also.at(1).label, *Label::fromIndex(2));
    QCOMPARE(preview->scene().also.at(1).layout.label, diskSheetLetter.labelBox(*Label::fromIndex(2)));
    QCOMPARE(preview->findChild<QWidget*>(QStringLiteral("sheetView"))->accessibleDescription(),
             QStringLiteral("The sheet: the Top left, Top centre and Top right labels chosen; no label used."));

    // The label alone again once the window is closed.
    several->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    QTRY_VERIFY(preview->scene().also.isEmpty());
}

QTEST_MAIN(SeveralLabelsTest)
#include "tst_severallabels.moc"
