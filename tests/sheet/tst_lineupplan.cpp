// SPDX-License-Identifier: GPL-3.0-or-later
// Lining the printer up, as pure functions: what the user measured on the
// alignment page becomes the printer's own offset and the whole-point
// margins that put a full label inside all nine labels, within what the
// printer reaches; a measurement no margins can serve is refused, naming the
// side; a distance is read from what is typed in either decimal sign; each
// state that keeps a printer from being lined up is worded for the Fit line
// and the guide alike, and each outcome of saving is worded.

#include "printing/labelpage.h"
#include "sheet/alignmentpage.h"
#include "sheet/lineupplan.h"
#include "sheet/sheetlayout.h"
#include "tests/support/fulllabel.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;

namespace {

// The private PDF queue's: Letter, 0.25 in left and right, 0.5 in top and
// bottom, 10 cpi, 6 lpi; its printable area the same as its margins.
PrinterGeometry pdfQueue(QMarginsF margins = {18, 36, 18, 36})
{
    // The printable area is not set here, so it keeps the type's default whatever margins are
    // passed. A case with a right margin of 10 pt therefore still has a printer that prints from
    // 18 pt, and the plan has to raise the margin.
    PrinterGeometry geometry;
    geometry.printer = QStringLiteral("Labels-PDF");
    geometry.margins = margins;
    return geometry;
}

// A printer that prints to the paper's edges.
PrinterGeometry edgeToEdge(QMarginsF margins = {18, 36, 18, 36})
{
    PrinterGeometry geometry = pdfQueue(margins);
    // Margins of zero on each side mean no strip of the paper is out of reach. The sweep below
    // recognises such a printer by printable.isNull(), so this must stay null.
    geometry.printable = {};
    return geometry;
}

// A printer that takes no Letter: A4, its margins and its reach `margin`
// on each side (0.25 in, or the 3 mm of a driverless one).
PrinterGeometry a4(double margin)
{
    PrinterGeometry geometry;
    geometry.printer = QStringLiteral("Office-A4");
    // The paper in points: 210 by 297 mm. It is 16.72 pt narrower than Letter's 612, and that is
    // what costs the right column its place in the cases below, while the labels stay those of a
    // Letter sheet.
    geometry.paper = {595.28, 841.89};
    geometry.paperName = QStringLiteral("A4");
    geometry.margins = {margin, margin, margin, margin};
    // Margins and reach are equal to begin with, but a plan may set a margin nearer the edge than
    // the reach. The two are kept apart so that the tests can tell such a margin from one the
    // printer honours.
    geometry.printable = geometry.margins;
    return geometry;
}
constexpr double quarterInch = 18.0;
// 8.504 pt, a fraction on purpose: the planned margins are whole points, so with this reach the
// two do not meet exactly.
constexpr double threeMm = 3.0 * pointsPerMillimetre;

PrinterGeometry withPitch(double cpi, double lpi)
{
    // Only the pitch differs from the PDF queue, so a refusal with this geometry comes from the
    // spacing of the text and not from paper or margins.
    PrinterGeometry geometry = pdfQueue();
    geometry.cpi = cpi;
    geometry.lpi = lpi;
    return geometry;
}

PrinterGeometry withOffset(PrinterGeometry geometry, double rightMm, double downMm)
{
    // Offsets are held in points, positive to the right and down. The test data gives them in
    // millimetres, so they are converted here.
    geometry.offset = QPointF(rightMm, downMm) * pointsPerMillimetre;
    return geometry;
}

PrinterGeometry unknown(Unknown why, QString printer = QStringLiteral("Labels-PDF"))
{
    // The name can be empty, for states in which there is no printer to name. The default serves
    // the cases where the name does not matter.
    return PrinterGeometry::unknownBecause(why, printer);
}

// fromIndex returns an optional, dereferenced here without a check: 0 and 4 must remain valid
// indices. Indices run along the rows, so 4 is the middle of the second row.
const Label topLeft = *Label::fromIndex(0);
const Label middleCentre = *Label::fromIndex(4);

// Where the PDF queue at 18 pt left and 36 pt top puts the top-left mark's
// cross, written out: the top left label's cell starts 9 pt right of its
// corner and the cross lies half a cell of 7.2 pt in; it lies 60 pt plus
// 0.546 of a 12 pt line down. The middle centre label's cell starts 5.4 pt
// right of its corner (cell 27 at 212.4 pt, the label at 207).
constexpr double topLeftRightMm = 12.6 / pointsPerMillimetre;     // 4.445
// 60 + 0.546 × 12 = 66.552 pt. It holds only for a top margin of 36 pt and 6 lines per inch; a
// case with other margins has to correct for the difference, as the one with margins of a fraction
// does.
constexpr double topLeftBelowMm = 66.552 / pointsPerMillimetre;   // 23.478
// 5.4 pt to the cell and 3.6 pt to its middle. It is less than the top left label's 12.6 pt
// because 27 cells of 7.2 pt are 194.4 pt, while the two labels' corners lie 198 pt apart (207 −
// 9).
constexpr double middleCentreRightMm = 9.0 / pointsPerMillimetre; // 3.175

// Both locales are fixed so that the expected sentences do not depend on the language of the
// machine running the tests. German brings the decimal comma.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

// The mark's distances as the page states them for `label` on `geometry`,
// and a measurement this far from them.
Measurement measuredOff(const PrinterGeometry& geometry, Label label, double rightMm = 0.0, double belowMm = 0.0)
{
    // The expected distances come from the code under test here, unlike the constants above, which
    // were worked out by hand. With no extra millimetres the result is a mark exactly where the
    // page says. If the mark has no place, the corner itself is taken, a distance of 0, 0.
    const QPointF expected = markFromCorner(geometry, label).value_or(QPointF()) / pointsPerMillimetre;
    return {label, expected.x() + rightMm, expected.y() + belowMm};
}

// The end of the sentence that questions a measurement. It names TOP LEFT, so it suits only cases
// measured on that label.
const QString checkTopLeft =
    QStringLiteral("check what you measured on the TOP LEFT label, from its corner to where the "
                   "+ at its top left crosses.");
const QString rightColumn = QStringLiteral("Top right, Middle right and Bottom right cannot be reached");
// %1 takes the distance from the edge at which the printer starts to print. The 1.1 mm is fixed:
// it is a planned top margin of 3 pt (1.06 mm), so this serves any case with that plan, Letter
// included.
const QString topMarginA4 = QStringLiteral(" The top margin, 1.1 mm, is nearer the paper's top edge than the printer "
                                           "prints (%1): what lies there does not print, and no text of the labels "
                                           "lined up does.");
// The same for a planned right margin of 0 pt. When both notes are due, the top margin's comes
// first.
const QString rightMarginA4 = QStringLiteral(" The right margin, 0.0 mm, is nearer the paper's right edge than the "
                                             "printer prints (%1): what lies there does not print, and no text of the "
                                             "labels lined up does.");
// It ends with a line break because the path of the options file starts the next line of the
// message.
const QString notSaved =
    QStringLiteral("Where the printer puts the page was not changed: your printer options could not be saved.\r\n");
// It begins with its own line break, so it can follow either reason: the system's words or the
// note that the file is read-only.
const QString asTheyWere = QStringLiteral("\r\nThey are as they were. Make the file writable, then save again.");
const QString openAgain = QStringLiteral(", then open Line Up the Printer again.");

} // namespace

// QTest keeps the values of data columns as Qt metatypes, so each type used in addColumn and
// QFETCH below is declared, outside the anonymous namespace as the macro requires. QList<LeftOut>
// needs no line of its own: Qt derives it from its element type.
Q_DECLARE_METATYPE(PrinterGeometry)
Q_DECLARE_METATYPE(OptionsOutcome)
Q_DECLARE_METATYPE(PageMargins)
Q_DECLARE_METATYPE(Label)
Q_DECLARE_METATYPE(Measurement)
Q_DECLARE_METATYPE(LeftOut)

class LineUpPlanTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before each row of a data-driven test as well as before each plain test,
    // so the check on warnings is set up afresh for every row.
    void init() { testing::failOnStrayWarnings(); }
    // A slot ending in _data is not run as a test. QtTest pairs it by name with the slot that
    // follows and calls it to fill the table, so the two have to be renamed together.
    void measurementBecomesOffsetAndMargins_data();
    void measurementBecomesOffsetAndMargins();
    void everyPlanPutsAFullLabelInsideEachLabelItLinesUp();
    void roomIsSharedEvenlyBothWays();
    void labelsNoMarginsReachAreLeftOutAndTold_data();
    void labelsNoMarginsReachAreLeftOutAndTold();
    void measurementNoMarginsServeIsRefused_data();
    void measurementNoMarginsServeIsRefused();
    void saveIsWordedInMillimetresAndInches();
    void typedDistancesAreReadOrTold_data();
    void typedDistancesAreReadOrTold();
    void eachStateIsWordedForTheFitLineAndTheGuide_data();
    void eachStateIsWordedForTheFitLineAndTheGuide();
    void savingOutcomesAreWorded_data();
    void savingOutcomesAreWorded();
};

void LineUpPlanTest::measurementBecomesOffsetAndMargins_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<Label>("label");
    QTest::addColumn<double>("rightMm"); // measured
    QTest::addColumn<double>("belowMm");
    // In millimetres, as the rows are easiest to read, while the plan holds its offset in points.
    // The test converts before it compares.
    QTest::addColumn<QPointF>("offsetMm"); // shown by it
    QTest::addColumn<PageMargins>("margins");
    // The PDF queue reaches 18 pt from either side, where 80 cells just fit:
    // its left margin stays. The nine labels leave 27 pt above and below a
    // full label's twelve lines, from a top margin of 3 pt.
    QTest::newRow("the mark where the page says: no offset, the rows centred")
        << pdfQueue() << topLeft << topLeftRightMm << topLeftBelowMm << QPointF(0, 0) << PageMargins{18, 3, 18};
    // 2 mm is 5.67 pt, and 3 − 5.67 = −2.67. A negative top margin is allowed. The left margin
    // stays at the reach of 18 pt although the page lands 8.5 pt further right: the top left
    // label's text then ends at 18 + 8.5 + 180 = 206.5 pt, just before the next label starts at
    // 207.
    QTest::newRow("3 mm right and 2 mm low: that offset; 3 - 5.67 pt rounds to a top margin of -3")
        << pdfQueue() << topLeft << topLeftRightMm + 3 << topLeftBelowMm + 2 << QPointF(3, 2)
        << PageMargins{18, -3, 18};
    // The distance down is the top left label's again, because the rows lie a whole number of
    // lines apart and the mark sits equally far below each corner. An offset that depended on the
    // label measured would show here.
    QTest::newRow("the same measured on the middle centre label: the same offset")
        << pdfQueue() << middleCentre << middleCentreRightMm + 3 << topLeftBelowMm + 2 << QPointF(3, 2)
        << PageMargins{18, -3, 18};
    // The measurement is that of the two rows above. With 1 mm each way already in force it is
    // only 2 mm right and 1 mm low of what the page would say, and 1 + 2 and 1 + 1 give 3 and 2
    // again. Ignoring the offset in force would give 2 and 1, counting it twice 4 and 3.
    QTest::newRow("an offset in force: what is measured adds to it")
        << withOffset(pdfQueue(), 1, 1) << topLeft << topLeftRightMm + 3 << topLeftBelowMm + 2 << QPointF(3, 2)
        << PageMargins{18, -3, 18};
    // With a left margin m, the least room on the left is in the centre labels, m − 12.6 pt, and
    // the least on the right is 27 − m. They are equal at 19.8, which rounds to 20. Left and right
    // margins together stay 36 pt, so the line keeps its 576 pt, 80 cells of 7.2.
    QTest::newRow("room either side: the columns centred at 19.8 pt, the right margin giving up the 2 pt")
        << edgeToEdge() << topLeft << topLeftRightMm << topLeftBelowMm << QPointF(0, 0) << PageMargins{20, 3, 16};
    // 9.525 mm is 27 pt, so centring would ask for 19.8 − 27 = −7.2 pt, which is off the paper.
    // The margin stops at 0, where the text starts 27 pt from the edge and just fits: the 27 − m
    // of the row above is then 0.
    QTest::newRow("a page 9.5 mm right: a left margin of exactly 0, the right one 36")
        << edgeToEdge() << topLeft << topLeftRightMm + 9.525 << topLeftBelowMm << QPointF(9.525, 0)
        << PageMargins{0, 3, 36};
    // 612 − 18 − 90 leaves 504 pt, 70 cells, and the right labels' text ends at cell 80. Keeping
    // the line's width is therefore not enough, and the right margin goes to 612 − 20 − 576 = 16.
    QTest::newRow("a line narrower than the right labels need: the right margin lowered to hold 80 cells")
        << edgeToEdge({18, 36, 90, 36}) << topLeft << topLeftRightMm << topLeftBelowMm << QPointF(0, 0)
        << PageMargins{20, 3, 16};
    // With 10 pt on the right the line would be 584 pt, or 81 cells. At 18 pt it is 576, exactly
    // the 80 that are needed.
    QTest::newRow("a right margin of 10 pt where the printer prints from 18: raised to 18, the line still 80 cells")
        << pdfQueue({18, 36, 10, 36}) << topLeft << topLeftRightMm << topLeftBelowMm << QPointF(0, 0)
        << PageMargins{18, 3, 18};
    // The hand-made constants assume margins of 18 and 36 pt. This printer's are 3.83 and 21.83 pt
    // smaller, so its mark lies that much nearer the corner and the offset remains 0. The line's
    // width leaves 14.17 + 14.17 − 20 = 8.34 pt for the right margin, rounded to 8.
    QTest::newRow("margins of a fraction: the right one keeps the line's width, rounded")
        << edgeToEdge({14.17, 14.17, 14.17, 36}) << topLeft << topLeftRightMm - 3.83 / pointsPerMillimetre
        << topLeftBelowMm - 21.83 / pointsPerMillimetre << QPointF(0, 0) << PageMargins{20, 3, 8};
}

void LineUpPlanTest::measurementBecomesOffsetAndMargins()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(Label, label);
    QFETCH(double, rightMm);
    QFETCH(double, belowMm);
    QFETCH(QPointF, offsetMm);
    QFETCH(PageMargins, margins);
    const LineUpPlan plan = planLineUp(geometry, {label, rightMm, belowMm});
    QVERIFY2(!plan.refused, qPrintable(planRefusal(geometry, plan, english)));
    // Each row here can serve all nine labels, so a plan that reached the right margins by giving
    // up a row or a column would fail.
    QVERIFY(plan.leftOut.isEmpty());
    // The allowance takes up the rounding of going from millimetres to points and back. A relative
    // comparison would not serve, as many of the expected offsets are 0.
    QVERIFY2(std::abs(plan.offset.x() / pointsPerMillimetre - offsetMm.x()) < 0.01
                 && std::abs(plan.offset.y() / pointsPerMillimetre - offsetMm.y()) < 0.01,
             qPrintable(QStringLiteral("offset %1, %2 mm")
                            .arg(plan.offset.x() / pointsPerMillimetre)
                            .arg(plan.offset.y() / pointsPerMillimetre)));
    // Compared exactly: the planned margins are whole points, so no allowance is due.
    QCOMPARE(plan.margins, margins);
}

// Whatever the offset, a plan that is not refused puts every cell of a full
// label inside its label in each place it lines up, as the sheet model lays
// it out, and every cell where the filter sets it inside what the printer
// reaches; on paper that can hold all nine, it lines up all nine.
void LineUpPlanTest::everyPlanPutsAFullLabelInsideEachLabelItLinesUp()
{
    // The three counts show at the end whether the sweep reached the different outcomes, since a
    // loop in which each plan was refused would otherwise pass.
    int allNine = 0;
    int some = 0;
    int refused = 0;
    // One printer for each thing that limits a plan: margins on Letter, no margins at all, lines
    // closer than 6 to the inch (11.1 pt instead of 12), and paper too narrow for three columns
    // with a wide and a narrow unprintable strip.
    for (const PrinterGeometry& printer :
         {pdfQueue(), edgeToEdge(), withPitch(10, 6.5), a4(quarterInch), a4(threeMm)}) {
        // The steps of 1.5 and 2.5 are exact in binary, so the loops reach 12 and 30 themselves:
        // 17 by 25 measurements for each printer.
        for (double right = -12.0; right <= 12.0; right += 1.5) {
            for (double below = -30.0; below <= 30.0; below += 2.5) {
                const LineUpPlan plan = planLineUp(printer, measuredOff(printer, topLeft, right, below));
                // A refusal is a fair answer to a measurement far off, so it is counted and not
                // judged. What is judged is a plan that claims to work.
                if (plan.refused) {
                    ++refused;
                    continue;
                }
                ++(plan.leftOut.isEmpty() ? allNine : some);
                // The printer as it would be once the plan is saved. The plan holds no bottom
                // margin, so the printer's own is carried over; paper, pitch and reach are
                // unchanged.
                PrinterGeometry lined = printer;
                lined.offset = plan.offset;
                lined.margins =
                    QMarginsF(plan.margins.left, plan.margins.top, plan.margins.right, printer.margins.bottom());
                // The part of the paper the printer can mark. The right and bottom amounts are
                // negated because adjusted() adds to the edges, and those two have to move
                // inwards.
                const QRectF reach = QRectF(QPointF(0, 0), printer.paper)
                                         .adjusted(printer.printable.left(), printer.printable.top(),
                                                   -printer.printable.right(), -printer.printable.bottom());
                int linedUp = 0;
                for (const Label label : Label::all()) {
                    // The labels the plan gives up are skipped; counting the rest shows below that
                    // a plan has not given up all of them.
                    if (!plan.linesUp(label)) {
                        continue;
                    }
                    ++linedUp;
                    // Each label is laid out from its own page, a full label at that label's
                    // column and line, so the longest text is tried in each position.
                    const SheetLayout layout = layOutOnSheet(
                        labelPage(testing::fullLabel(label.pageColumn(), label.pageLine())), lined, label);
                    QVERIFY2(layout.fit.verdict == Fit::Fits,
                             qPrintable(QStringLiteral("%1, %2 mm right, %3 mm below: %4")
                                            .arg(printer.printer)
                                            .arg(right)
                                            .arg(below)
                                            .arg(fitSentence(layout.fit, lined))));
                    for (const PlacedCharacter& placed : layout.characters) {
                        // Blanks put no ink on the paper, so they may lie beyond the reach.
                        if (placed.character != QLatin1Char(' ')) {
                            // The layout gives the place where a character lands on the paper, the
                            // offset included. What the printer's reach limits is where the filter
                            // sets it, before the printer shifts the page, so the offset is taken
                            // off again.
                            const QRectF set = placed.cell.translated(-plan.offset);
                            // Cells may lie exactly on the limit, as the text at the PDF queue's
                            // left margin of 18 pt does. The millionth of a point keeps rounding
                            // from failing them.
                            QVERIFY2(set.left() > reach.left() - 1e-6 && set.top() > reach.top() - 1e-6
                                         && set.right() < reach.right() + 1e-6 && set.bottom() < reach.bottom() + 1e-6,
                                     qPrintable(QStringLiteral("%1 mm right, %2 mm below: a cell beyond the reach")
                                                    .arg(right)
                                                    .arg(below)));
                        }
                    }
                }
                // A plan that serves no label at all must have been refused above.
                QVERIFY(linedUp > 0);
                // Letter printed to its edges holds all nine within 6 mm of
                // where the page says.
                if (printer.printable.isNull() && std::abs(right) <= 6.0 && std::abs(below) <= 6.0) {
                    // 6 mm is 17 pt. A page that far right asks for a left margin of 19.8 − 17,
                    // about 3 pt, still on the paper. One that far left can have a margin of up to
                    // 36 pt with 80 cells on the line, and 36 − 17 = 19 lies well between the 12.6
                    // and 27 pt the columns allow.
                    QVERIFY2(plan.leftOut.isEmpty(), qPrintable(planSentence(printer, plan, english)));
                }
            }
        }
    }
    // Both kinds of plan must occur often for the sweep to mean anything. Refusals are only
    // reported: no number of them is required.
    QVERIFY2(allNine > 100 && some > 100,
             qPrintable(QStringLiteral("%1 all nine, %2 some, %3 refused").arg(allNine).arg(some).arg(refused)));
}

// The room a full label leaves in its label, the nine lined up: the least on
// the left of any of them is the least on the right to within a point (the
// margins are whole points), and so above and below, wherever the printer's
// reach leaves the margins free; on A4 at 3 mm, among the six lined up.
void LineUpPlanTest::roomIsSharedEvenlyBothWays()
{
    const PrinterGeometry a4WithRoom = a4(threeMm);
    for (const PrinterGeometry& printer : {edgeToEdge(), edgeToEdge({9, 9, 9, 9}), a4WithRoom}) {
        // On A4 the span is 0, so both loops run once, with the mark exactly where the page says.
        // On Letter the measurements range over 4 mm either way, which leaves the margins free to
        // centre the text.
        const double span = printer.paperName == QLatin1String("A4") ? 0.0 : 4.0;
        for (double right = -span; right <= span; right += 0.7) {
            for (double below = -span; below <= span; below += 0.9) {
                const LineUpPlan plan = planLineUp(printer, measuredOff(printer, topLeft, right, below));
                // Within this range no refusal is acceptable, unlike in the wide sweep above.
                QVERIFY(!plan.refused);
                PrinterGeometry lined = printer;
                lined.offset = plan.offset;
                lined.margins =
                    QMarginsF(plan.margins.left, plan.margins.top, plan.margins.right, printer.margins.bottom());
                // Larger than any distance on the paper, so the first character replaces it in
                // each of the four minima.
                constexpr double far = 1e9;
                double left = far;
                double rightRoom = far;
                double top = far;
                double bottom = far;
                for (const Label label : Label::all()) {
                    if (!plan.linesUp(label)) {
                        continue;
                    }
                    const SheetLayout layout = layOutOnSheet(
                        labelPage(testing::fullLabel(label.pageColumn(), label.pageLine())), lined, label);
                    for (const PlacedCharacter& placed : layout.characters) {
                        if (placed.character != QLatin1Char(' ')) {
                            // The minima run over all labels lined up and not label by label,
                            // since one set of margins has to serve them together. The columns are
                            // 27 and 28 cells apart and the labels evenly spaced, so the tightest
                            // left and the tightest right edge belong to different labels.
                            left = std::min(left, placed.cell.left() - layout.label.left());
                            rightRoom = std::min(rightRoom, layout.label.right() - placed.cell.right());
                            top = std::min(top, placed.cell.top() - layout.label.top());
                            bottom = std::min(bottom, layout.label.bottom() - placed.cell.bottom());
                        }
                    }
                }
                const QString where = QStringLiteral("%1, %2 mm right, %3 mm below: room %4 left, %5 right, %6 top, "
                                                     "%7 bottom")
                                          .arg(printer.printer)
                                          .arg(right)
                                          .arg(below)
                                          .arg(left)
                                          .arg(rightRoom)
                                          .arg(top)
                                          .arg(bottom);
                // Rounding a margin moves it by up to half a point, which adds to the room on one
                // side and takes the same from the other: a difference of up to 1 pt. For example
                // 19.8 becomes 20, and the rooms of 7.2 and 7.2 become 7.4 and 7.0.
                QVERIFY2(std::abs(left - rightRoom) <= 1.0 + 1e-6, qPrintable(where));
                // The same allowance holds for the rows: the top margin is a whole number of
                // points too.
                QVERIFY2(std::abs(top - bottom) <= 1.0 + 1e-6, qPrintable(where));
            }
        }
    }
}

void LineUpPlanTest::labelsNoMarginsReachAreLeftOutAndTold_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<Measurement>("measured");
    QTest::addColumn<QLocale>("locale");
    // Of each entry the test compares the line, the index, the reason and the side, but not the
    // last number. The distances are judged through the sentence.
    QTest::addColumn<QList<LeftOut>>("leftOut");
    QTest::addColumn<PageMargins>("margins");
    QTest::addColumn<QString>("sentence");
    using Because = LeftOut::Because;
    // Columns and rows are counted from 0, so 2 is the right column. Because::Paper means that the
    // labels are out of reach even on their own, with nothing else to serve.
    const LeftOut right{LeftOut::Line::Column, 2, Because::Paper, Side::Right, 0.0};
    // %1 stands three times, and a single arg() call replaces all of them: on these printers the
    // margins in force are equal. The new ones are 20 pt = 7.06 mm, 3 pt = 1.06 mm and 0.
    const QString sixOnA4 = QStringLiteral(
        " The printer puts the page where its margins say. Save keeps that, and sets the margins that put a full "
        "label inside each of the six it can reach with the room shared evenly: left 7.1 mm, 0.28 in (20 pt); top "
        "1.1 mm, 0.04 in (3 pt); right 0.0 mm, 0.00 in (0 pt). Now they are left %1, top %1, right %1.");
    // 77 characters of line at 0.25 in where the right labels need 80: even
    // alone they end past the printer's right margin. The mark measured
    // exactly where the page says is no reason to measure again.
    QTest::newRow("A4 at 0.25 in, the mark where the page says: the right column out, the paper's width")
        << a4(quarterInch) << measuredOff(a4(quarterInch), topLeft) << english << QList<LeftOut>{right}
        << PageMargins{20, 3, 0}
        << QStringLiteral("Not all nine labels can be lined up on A4. ") + rightColumn
               + QStringLiteral(": A4 is 210.0 mm wide and the printer prints no nearer its right edge than 6.4 mm, "
                                "so even alone their text would end 2.7 mm (0.11 in) past where it prints.")
               + sixOnA4.arg(QStringLiteral("6.4 mm")) + topMarginA4.arg(QStringLiteral("6.4 mm"))
               + rightMarginA4.arg(QStringLiteral("6.4 mm"));
    // The centre labels need the text at least 12.6 pt from the left
    // margin, the right ones at most 10.8: of the two pairs of columns, the
    // left and centre ones leave the more room.
    LeftOut apart = right;
    // With 3 mm the printer reaches 586.8 pt, and the right labels could be served by themselves.
    // They are lost only because the others need a margin that pushes them out: at 20 pt their
    // text ends at 20 + 80 × 7.2 = 596, which is 9.2 pt or 3.3 mm too far. Hence another reason
    // and another sentence.
    apart.because = Because::Reach;
    QTest::newRow("A4 at 3 mm, measured on the middle centre label: the right column out, the printer's margin")
        << a4(threeMm) << measuredOff(a4(threeMm), middleCentre) << english << QList<LeftOut>{apart}
        << PageMargins{20, 3, 0}
        << QStringLiteral("Not all nine labels can be lined up on A4. ") + rightColumn
               + QStringLiteral(" with the others: with the others' text inside their labels, theirs would end 3.3 "
                                "mm (0.13 in) past where the printer prints, 3.0 mm from A4's right edge.")
               + sixOnA4.arg(QStringLiteral("3.0 mm")) + topMarginA4.arg(QStringLiteral("3.0 mm"))
               + rightMarginA4.arg(QStringLiteral("3.0 mm"));
    // Written out in full and not put together from the pieces above, whose numbers have points.
    // Only the decimal sign changes, in the inches too; the words, and the paper's and labels'
    // names, stay English.
    QTest::newRow("the same in German decimals")
        << a4(threeMm) << measuredOff(a4(threeMm), topLeft) << german << QList<LeftOut>{apart} << PageMargins{20, 3, 0}
        << QStringLiteral("Not all nine labels can be lined up on A4. Top right, Middle right and Bottom right cannot "
                          "be reached with the others: with the others' text inside their labels, theirs would end "
                          "3,3 mm (0,13 in) past where the printer prints, 3,0 mm from A4's right edge. The printer "
                          "puts the page where its margins say. Save keeps that, and sets the margins that put a full "
                          "label inside each of the six it can reach with the room shared evenly: left 7,1 mm, 0,28 "
                          "in (20 pt); top 1,1 mm, 0,04 in (3 pt); right 0,0 mm, 0,00 in (0 pt). Now they are left "
                          "3,0 mm, top 3,0 mm, right 3,0 mm. The top margin, 1,1 mm, is nearer the paper's top edge "
                          "than the printer prints (3,0 mm): what lies there does not print, and no text of the "
                          "labels lined up does. The right margin, 0,0 mm, is nearer the paper's right edge than the "
                          "printer prints (3,0 mm): what lies there does not print, and no text of the labels lined "
                          "up does.");
    // The page 10.1 mm left: far, but a page a driver could put there.
    QTest::newRow("Letter, the page 10.1 mm left: the right column out, not called into question")
        << pdfQueue() << measuredOff(pdfQueue(), topLeft, -10.1) << english
        << QList<LeftOut>{{LeftOut::Line::Column, 2, Because::Paper, Side::Right, 0.0}} << PageMargins{48, 3, 0}
        << QStringLiteral("Not all nine labels can be lined up on Letter. ") + rightColumn
               + QStringLiteral(": Letter is 215.9 mm wide and the printer prints no nearer its right edge than 6.4 "
                                "mm, so even alone their text would end 6.9 mm (0.27 in) past where it prints. The "
                                "printer puts the page 10.1 mm left and 0.0 mm down from where its margins say. Save "
                                "keeps that, and sets the margins that put a full label inside each of the six it can "
                                "reach with the room shared evenly: left 16.9 mm, 0.67 in (48 pt); top 1.1 mm, 0.04 "
                                "in (3 pt); right 0.0 mm, 0.00 in (0 pt). Now they are left 6.4 mm, top 12.7 mm, "
                                "right 6.4 mm.")
               + topMarginA4.arg(QStringLiteral("12.7 mm")) + rightMarginA4.arg(QStringLiteral("6.4 mm"));
    // 25 mm is more than a printer moves a page: the measurement is
    // questioned, and what can be lined up still offered.
    QTest::newRow("Letter, the page 25.3 mm low: the top row out, and the measurement questioned")
        << pdfQueue() << measuredOff(pdfQueue(), topLeft, 0, 25.25) << english
        << QList<LeftOut>{{LeftOut::Line::Row, 0, Because::Paper, Side::Top, 0.0}} << PageMargins{18, -69, 18}
        << QStringLiteral("Not all nine labels can be lined up on Letter. Top left, Top centre and Top right cannot "
                          "be reached: Letter is 279.4 mm long and the printer prints no nearer its top edge than "
                          "12.7 mm, so even alone their text would start 6.2 mm (0.24 in) above where it prints. The "
                          "printer puts the page 0.0 mm right and 25.2 mm down from where its margins say. Save keeps "
                          "that, and sets the margins that put a full label inside each of the six it can reach with "
                          "the room shared evenly: left 6.4 mm, 0.25 in (18 pt); top -24.3 mm, -0.96 in (-69 pt); "
                          "right 6.4 mm, 0.25 in (18 pt). Now they are left 6.4 mm, top 12.7 mm, right 6.4 mm. The "
                          "top margin, -24.3 mm, is nearer the paper's top edge than the printer prints (12.7 mm): "
                          "what lies there does not print, and no text of the labels lined up does. The + lies 0.0 "
                          "mm right and 25.2 mm down from where the page says, farther than printers put a page: ")
               + checkTopLeft;
    // 30 mm up is 85.04 pt, so the top margin has to grow to 3 + 85.04, rounded to 88. Together
    // with a bottom margin of 100 pt, which the plan does not change, that leaves too few lines on
    // the page for the last row.
    QTest::newRow("a page far up, above a 100 pt bottom margin: the bottom row out, onto a second page")
        << pdfQueue({18, 36, 18, 100}) << measuredOff(pdfQueue(), topLeft, 0, -30) << english
        << QList<LeftOut>{{LeftOut::Line::Row, 2, Because::Paper, Side::Bottom, 0.0}} << PageMargins{18, 88, 18}
        << QString();
}

void LineUpPlanTest::labelsNoMarginsReachAreLeftOutAndTold()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(Measurement, measured);
    QFETCH(QLocale, locale);
    QFETCH(QList<LeftOut>, leftOut);
    QFETCH(PageMargins, margins);
    QFETCH(QString, sentence);
    const LineUpPlan plan = planLineUp(geometry, measured);
    // Labels left out are no refusal: the plan is still offered, and the sentence tells what it
    // gives up.
    QVERIFY(!plan.refused);
    QCOMPARE(planRefusal(geometry, plan, locale), QString());
    // The sizes come first because the loop indexes both lists. A failed QCOMPARE leaves the test,
    // so at(i) stays in range.
    QCOMPARE(plan.leftOut.size(), leftOut.size());
    for (qsizetype i = 0; i < leftOut.size(); ++i) {
        QCOMPARE(plan.leftOut.at(i).line, leftOut.at(i).line);
        QCOMPARE(plan.leftOut.at(i).index, leftOut.at(i).index);
        QCOMPARE(plan.leftOut.at(i).because, leftOut.at(i).because);
        QCOMPARE(plan.leftOut.at(i).side, leftOut.at(i).side);
    }
    QCOMPARE(plan.margins, margins);
    // A row with an empty sentence checks only the labels left out and the margins, not the
    // wording.
    if (!sentence.isEmpty()) {
        QCOMPARE(planSentence(geometry, plan, locale), sentence);
    }
    // The sentence is one running paragraph, unlike the refusals and the saving messages, which
    // break their lines. It is checked for every row, including the one that gives no wording.
    QVERIFY(!planSentence(geometry, plan, locale).contains(QStringLiteral("\r\n")));
}

void LineUpPlanTest::measurementNoMarginsServeIsRefused_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    // The distance down is left as the page states it in each row, so the columns alone decide,
    // except where the pitch itself is at fault.
    QTest::addColumn<double>("rightMm"); // of the top left label's mark, from where the page says
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("why");
    // The limit case: 27 pt to the right still leaves the margin of 0 that serves all the columns.
    // An empty reason means that the plan must not be refused.
    QTest::newRow("a left margin of exactly 0: nothing to refuse") << edgeToEdge() << 9.525 << english << QString();
    // A cell is 6 pt here, so the text of the left and centre columns starts 27 × 6 = 162 pt
    // apart, while those labels lie 198 pt apart. Moving the page shifts all columns alike and
    // cannot make up the difference.
    QTest::newRow("12 characters per inch: no margins serve all three columns")
        << withPitch(12, 6) << 0.0 << english
        << QStringLiteral("The printer cannot be lined up: at 12 characters per inch no margins put the text of all "
                          "three columns of labels inside them.\r\nThe sheet's labels are 27 and 28 characters apart "
                          "at 10 characters per inch. Print at 10 (lpoptions -p Labels-PDF -o cpi=10), then line the "
                          "printer up again.");
    // The same along the page: 18 lines of 9 pt are 162 pt, where at 6 lines per inch they are
    // 216. The remedy names lpi and not cpi.
    QTest::newRow("8 lines per inch: no margins serve all three rows")
        << withPitch(10, 8) << 0.0 << english
        << QStringLiteral("The printer cannot be lined up: at 8 lines per inch no margins put the text of all three "
                          "rows of labels inside them.\r\nThe sheet's labels are 18 lines apart at 6 lines per inch. "
                          "Print at 6 (lpoptions -p Labels-PDF -o lpi=6), then line the printer up again.");
    // A pitch with a fraction, to show the locale's decimal sign. The command keeps its plain
    // cpi=10, because it is meant to be typed as it stands.
    QTest::newRow("11,5 characters per inch, in German decimals")
        << withPitch(11.5, 6) << 0.0 << german
        << QStringLiteral("The printer cannot be lined up: at 11,5 characters per inch no margins put the text of "
                          "all three columns of labels inside them.\r\nThe sheet's labels are 27 and 28 characters "
                          "apart at 10 characters per inch. Print at 10 (lpoptions -p Labels-PDF -o cpi=10), then "
                          "line the printer up again.");
    // 3.5 in between its margins, where a label's line takes 2.5 in.
    PrinterGeometry strip = pdfQueue();
    // Only the reach is narrowed; the margins stay those of the PDF queue. The refusal must
    // therefore come from where the printer can print and not from the margins in force.
    strip.printable = {250, 36, 250, 36};
    // %1 takes both the distance and the direction, as the nearest column may need its text
    // further right or further left.
    const QString noColumn = QStringLiteral("The printer cannot be lined up for this measurement: not one column of "
                                            "labels lies where the printer prints on Letter; the nearest would need "
                                            "its text %1 than it prints.");
    // The mark lies where the page says, so there is nothing to measure again and the message ends
    // with the distance: 68 pt, or 24.0 mm.
    QTest::newRow("a printer that prints a strip down the middle: not one column, the measurement right")
        << strip << 0.0 << english << noColumn.arg(QStringLiteral("24.0 mm (0.94 in) further right"));
    // A page 20 mm off is far enough to be doubted, where 10.1 mm in the table above was not. The
    // doubt is added as a line of its own after the refusal and does not replace it.
    QTest::newRow("the same, the page 20 mm right: the measurement questioned")
        << strip << 20.0 << english
        << noColumn.arg(QStringLiteral("28.8 mm (1.13 in) further left"))
               + QStringLiteral("\r\nThe + lies 20.0 mm right and 0.0 mm down from where the page says, farther than "
                                "printers put a page: ")
               + checkTopLeft;
}

void LineUpPlanTest::measurementNoMarginsServeIsRefused()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(double, rightMm);
    QFETCH(QLocale, locale);
    QFETCH(QString, why);
    const LineUpPlan plan = planLineUp(geometry, measuredOff(geometry, topLeft, rightMm));
    // planRefusal gives an empty string for a plan that is not refused, so one comparison serves
    // both kinds of row. The next line makes sure that the plan's own flag says the same as the
    // text.
    QCOMPARE(planRefusal(geometry, plan, locale), why);
    QCOMPARE(plan.refused.has_value(), !why.isEmpty());
}

void LineUpPlanTest::saveIsWordedInMillimetresAndInches()
{
    const PrinterGeometry geometry = pdfQueue();
    // The measurement of the table's second row: margins of 18, −3 and 18 pt. The negative top
    // margin has to appear with its sign in all three units, and it brings the closing note about
    // the printer's reach.
    const LineUpPlan plan = planLineUp(geometry, {topLeft, topLeftRightMm + 3, topLeftBelowMm + 2});
    QCOMPARE(planSentence(geometry, plan, english),
             QStringLiteral("The printer puts the page 3.0 mm right and 2.0 mm down from where its margins say. Save "
                            "keeps that, and sets the margins that put a full label inside each of the nine with the "
                            "room shared evenly: left 6.4 mm, 0.25 in (18 pt); top -1.1 mm, -0.04 in (-3 pt); right "
                            "6.4 mm, 0.25 in (18 pt). Now they are left 6.4 mm, top 12.7 mm, right 6.4 mm. The top "
                            "margin, -1.1 mm, is nearer the paper's top edge than the printer prints (12.7 mm): what "
                            "lies there does not print, and no text of the labels lined up does."));
    // A printer that prints to the edges: no margin where it cannot.
    const LineUpPlan edges = planLineUp(edgeToEdge(), measuredOff(edgeToEdge(), topLeft));
    // The planned margins are 20, 3 and 16 pt here, and with a reach of 0 none of them lies nearer
    // an edge than the printer prints.
    QVERIFY(edges.outsideReach.isEmpty());
    // The sentence then ends with the margins now in force, 18 pt on the right being 6.4 mm.
    // Anything added after them would be a note that does not apply.
    QVERIFY(planSentence(edgeToEdge(), edges, english).endsWith(QStringLiteral("right 6.4 mm.")));
    // A negative distance is worded as "left" without a minus sign, and a distance of 0 down keeps
    // the word "down". Only the start is compared; the rest is covered by the cases written out in
    // full.
    const LineUpPlan none = planLineUp(geometry, {topLeft, topLeftRightMm - 1.5, topLeftBelowMm});
    QVERIFY(planSentence(geometry, none, german)
                .startsWith(QStringLiteral("The printer puts the page 1,5 mm left and 0,0 mm down from where its "
                                           "margins say.")));
    // The measured values are the hand-made constants, so they may differ from the computed ones
    // by a rounding error. That must count as no offset and not be worded as 0.0 mm.
    const LineUpPlan where = planLineUp(geometry, {topLeft, topLeftRightMm, topLeftBelowMm});
    QVERIFY(planSentence(geometry, where, english)
                .startsWith(QStringLiteral("The printer puts the page where its margins say. Save keeps that")));
}

void LineUpPlanTest::typedDistancesAreReadOrTold_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    // Rows with a problem give 0 here as a filler, which the test does not compare.
    QTest::addColumn<double>("millimetres"); // when usable
    QTest::addColumn<QString>("problem");
    const QString box = QStringLiteral("Mark right of corner: ");
    const QString asIn = QStringLiteral(" Type the millimetres with at most one decimal sign, as 12.5 or 12,5.");
    // These rows run in both languages with the same results: how a number is read does not depend
    // on the locale. German is the harder case, since there the point separates groups of digits,
    // yet 1.5 has to be one and a half.
    for (const QLocale& locale : {german, english}) {
        const char* name = locale == german ? "German" : "English";
        QTest::addRow("%s: 1.5", name) << locale << QStringLiteral("1.5") << 1.5 << QString();
        QTest::addRow("%s: 1,5", name) << locale << QStringLiteral("1,5") << 1.5 << QString();
        // A blank in front, a minus sign and the unit are all accepted together with the comma.
        QTest::addRow("%s: a unit typed too", name) << locale << QStringLiteral(" -2,25 mm") << -2.25 << QString();
        // The limit is inclusive and holds for negative distances too. The first value beyond it
        // that is tried is 50,5 below.
        QTest::addRow("%s: the limit itself", name) << locale << QStringLiteral("-50") << -50.0 << QString();
        // One sign followed by exactly three digits could be a thousand or a one, and taking
        // either would risk a wrong offset. It is refused in both languages, even where the locale
        // alone would settle it.
        QTest::addRow("%s: 1.000 refused", name)
            << locale << QStringLiteral("1.000") << 0.0
            << box
                   + QStringLiteral(
                       "\u201C1.000\u201D reads as groups of digits, a thousand in one language and one in "
                       "another.")
                   + asIn;
        QTest::addRow("%s: a word", name)
            << locale << QStringLiteral("four") << 0.0
            << box + QStringLiteral("\u201Cfour\u201D is not a number of millimetres.") + asIn;
        // An empty box gets a request and not a complaint, so the hint on how to type a number is
        // left out.
        QTest::addRow("%s: nothing", name)
            << locale << QString() << 0.0 << box + QStringLiteral("type the distance you measured, in millimetres.");
    }
    const QString beyond = QStringLiteral(" is more than this box takes: at most 50 mm either way. A + that far from "
                                          "its label's corner is not lined up from here; check what you measured.");
    QTest::newRow("English: 80 names the limit")
        << english << QStringLiteral("80") << 0.0 << box + QStringLiteral("80 mm") + beyond;
    // Half a millimetre over the limit. The number is given back in the locale's decimals, though
    // a point would have been read as well.
    QTest::newRow("German: 50,5 names the limit in German decimals")
        << german << QStringLiteral("50,5") << 0.0 << box + QStringLiteral("50,5 mm") + beyond;
    // QLocale puts separators between groups of digits by default, which would make this
    // 1.234.567, the very form the box refuses to read. The message must show the digits plain.
    QTest::newRow("German: a long number told without digit groups")
        << german << QStringLiteral("1234567") << 0.0 << box + QStringLiteral("1234567 mm") + beyond;
}

void LineUpPlanTest::typedDistancesAreReadOrTold()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(double, millimetres);
    QFETCH(QString, problem);
    const TypedDistance distance = readDistance(typed, locale);
    // The name of the box is passed without its colon, which distanceProblem adds before the
    // reason. For a usable distance it must return nothing at all.
    QCOMPARE(distanceProblem(distance, QStringLiteral("Mark right of corner"), locale), problem);
    QCOMPARE(distance.usable(), problem.isEmpty());
    if (distance.usable()) {
        // Only a usable distance has a number worth comparing.
        QCOMPARE(distance.millimetres, millimetres);
    }
}

void LineUpPlanTest::eachStateIsWordedForTheFitLineAndTheGuide_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    // Left empty for a printer whose geometry is known: the test compares this column only when a
    // reason for not knowing is given.
    QTest::addColumn<QString>("fitLine");
    QTest::addColumn<QString>("guide");
    QTest::newRow("a printer that can be lined up: how to measure the move")
        << pdfQueue() << QString()
        << QStringLiteral("Print the alignment page (Sheet ▸ Print Alignment Page) and hold it over a sheet of labels "
                          "against the light. Each label of the page says where the + at its top left should sit. "
                          "Choose a label, measure how far the point where the + crosses lies right of the label's "
                          "left edge and below its top edge, and type both distances.");
    // The queue's name begins the guide, and the remedy lies outside the program, so the user is
    // not told to open the window again.
    QTest::newRow("a raw queue, named")
        << unknown(Unknown::RawQueue, QStringLiteral("Labels-Raw"))
        << QStringLiteral("Cannot tell: Labels-Raw is a raw queue: the printer itself decides where the text lands.")
        << QStringLiteral("Labels-Raw is a raw queue: the printer's own firmware places the text, so it cannot be "
                          "lined up here. Move the print with the printer's own settings.");
    // With no name both texts fall back on "the printer". It is in lower case after the colon of
    // the Fit line and has a capital at the start of the guide.
    QTest::newRow("a raw queue without a name: the printer, capitalised to start the guide")
        << unknown(Unknown::RawQueue, {})
        << QStringLiteral("Cannot tell: the printer is a raw queue: the printer itself decides where the text lands.")
        << QStringLiteral("The printer is a raw queue: the printer's own firmware places the text, so it cannot be "
                          "lined up here. Move the print with the printer's own settings.");
    // The capital is for the fallback words only. A queue's name is shown as it is spelled, since
    // the user has to recognise it and type it in commands.
    QTest::newRow("a lower-case queue name keeps its spelling at the start")
        << unknown(Unknown::NoPaper, QStringLiteral("labels"))
        << QStringLiteral("Cannot tell: labels does not say what paper it prints on.")
        << QStringLiteral("labels does not say what paper it prints on, so where the page lands cannot be told.");
    QTest::newRow("no printer") << unknown(Unknown::NoPrinter, {})
                                << QStringLiteral("Cannot tell: no printer is set up.")
                                << QStringLiteral("No printer is set up, so there is none to line up. Set one up")
                                       + openAgain;
    // Told apart from having no printer at all, because the remedy differs: the printers are
    // there, and one has only to be made the default.
    QTest::newRow("no default printer")
        << unknown(Unknown::NoDefaultPrinter, {}) << QStringLiteral("Cannot tell: there is no default printer.")
        << QStringLiteral("There is no default printer to line up. Make one the default (lpoptions -d NAME)")
               + openAgain;
    QTest::newRow("no print server")
        << unknown(Unknown::NoServer, {}) << QStringLiteral("Cannot tell: no print server is running.")
        << QStringLiteral("No print server is running, so there is no printer to line up. Start the print service "
                          "(CUPS)")
               + openAgain;
    // A server that runs but stays silent is not the same as none running. The user is told to
    // check the service and not to start it.
    QTest::newRow("a print server that does not answer")
        << unknown(Unknown::ServerNotAnswering, {}) << QStringLiteral("Cannot tell: the print server does not answer.")
        << QStringLiteral("The print server does not answer, so the printer cannot be lined up now. Check that the "
                          "print service (CUPS) is running")
               + openAgain;
    QTest::newRow("the printer Quillet was told to use is gone")
        << unknown(Unknown::PrinterGone, QStringLiteral("Labels-B"))
        << QStringLiteral("Cannot tell: Labels-B is no longer there.")
        << QStringLiteral("Labels-B is no longer there. Choose a printer (Sheet ▸ Choose Printer…)") + openAgain;
    QTest::newRow("no paper") << unknown(Unknown::NoPaper)
                              << QStringLiteral("Cannot tell: Labels-PDF does not say what paper it prints on.")
                              << QStringLiteral("Labels-PDF does not say what paper it prints on, so where the page "
                                                "lands cannot be told.");
    // The geometry carries its numbers along with the reason, as the message quotes both. Only cpi
    // is set to 0 and lpi keeps its default of 6, yet the command removes both options.
    PrinterGeometry noCharacters = unknown(Unknown::UnusablePitch);
    noCharacters.cpi = 0;
    QTest::newRow("a pitch that prints nothing: its numbers, and the options to remove")
        << noCharacters
        << QStringLiteral("Cannot tell: Labels-PDF is set to print 0 characters and 6 lines per inch, which prints "
                          "nothing.")
        << QStringLiteral("Labels-PDF is set to print 0 characters and 6 lines per inch, which prints nothing. Remove "
                          "its cpi and lpi options (lpoptions -p Labels-PDF -r cpi -r lpi)")
               + openAgain;
    // The way out here is Reset, within reach of the same window, so the guide does not end with
    // the advice to open it again.
    QTest::newRow("margins that leave no room")
        << unknown(Unknown::NoRoom) << QStringLiteral("Cannot tell: the margins of Labels-PDF leave no room to print.")
        << QStringLiteral("The margins of Labels-PDF leave no room to print. Reset puts back the printer's own "
                          "margins.");
}

void LineUpPlanTest::eachStateIsWordedForTheFitLineAndTheGuide()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(QString, fitLine);
    // QTEST compares with the column of that name in the current row, so no QFETCH is needed for
    // the guide.
    QTEST(lineUpGuide(geometry), "guide");
    if (geometry.unknown) {
        // The reason alone is set in the fit. For a printer whose geometry is not known,
        // fitSentence has to word it from this and from the name and pitch in the geometry.
        SheetFit fit;
        fit.unknown = geometry.unknown;
        QCOMPARE(fitSentence(fit, geometry), fitLine);
    }
}

void LineUpPlanTest::savingOutcomesAreWorded_data()
{
    // The values of an outcome are, in order: the status, the printer's name, the options file's
    // path, the system's own words and, in the last rows, what kind of thing lies at the path.
    QTest::addColumn<OptionsOutcome>("outcome");
    QTest::addColumn<QString>("message");
    using Status = OptionsOutcome::Status;
    const QString printer = QStringLiteral("Labels-PDF");
    const QString file = QStringLiteral("/home/user/.cups/lpoptions");
    // The first line says what did not happen and why, the second what to do. The system's words,
    // when there are any, follow as a third.
    const QString noAnswer =
        QStringLiteral("Where the printer puts the page was not changed: the print server does not "
                       "answer.\r\nCheck that the print service (CUPS) is running, then save "
                       "again.");
    // Success is silent: the empty message is how a caller can tell that there is nothing to show.
    QTest::newRow("saved: nothing to say") << OptionsOutcome{Status::Saved, printer, {}, {}} << QString();
    QTest::newRow("no server, with the system's words")
        << OptionsOutcome{Status::NoServer, printer, {}, QStringLiteral("Connection refused")}
        << noAnswer + QStringLiteral("\r\nThe print system said: Connection refused");
    // Without words from the system the message must stop after the advice, with no heading or
    // empty line left over.
    QTest::newRow("no server, the system silent: no line for its words")
        << OptionsOutcome{Status::NoServer, printer, {}, {}} << noAnswer;
    QTest::newRow("the printer gone since the window opened")
        << OptionsOutcome{Status::PrinterGone, printer, {}, {}}
        << QStringLiteral("Where the printer puts the page was not changed: the printer Labels-PDF is no longer set "
                          "up.\r\nClose this window and open Line Up the Printer again for the default printer.");
    // The system's reason follows the path after a colon. In the read-only case below no such
    // reason is given, and the message supplies the words itself.
    QTest::newRow("the options file not writable: its path and why")
        << OptionsOutcome{Status::NotWritable, printer, file, QStringLiteral("Permission denied")}
        << notSaved + QStringLiteral("/home/user/.cups/lpoptions: Permission denied") + asTheyWere;
    QTest::newRow("the options file read-only: its path")
        << OptionsOutcome{Status::ReadOnly, printer, file, {}}
        << notSaved + QStringLiteral("/home/user/.cups/lpoptions is read-only.") + asTheyWere;
    // %1 is the path and %2 the kind of thing found there. The message does not use notSaved,
    // because the remedy is to remove what is in the way and not to make it writable.
    const QString notAFile = QStringLiteral("Where the printer puts the page was not changed: your printer options "
                                            "file %1 is %2, not a file. Quillet cannot read it; remove it or make it "
                                            "a file.");
    QTest::newRow("a FIFO at the options file: what it is, what to do")
        << OptionsOutcome{Status::OptionsNotAFile, printer, file, {}, NodeKind::Fifo}
        << notAFile.arg(file, QStringLiteral("a FIFO"));
    QTest::newRow("a link to nothing at the options file")
        << OptionsOutcome{Status::OptionsNotAFile, printer, file, {}, NodeKind::DanglingLink}
        << notAFile.arg(file, QStringLiteral("a link to nothing"));
    // The path in the message comes from the outcome and is not assumed to be the file in the
    // user's home, so the user is sent to the right place.
    QTest::newRow("the server's options file, a directory: its own path")
        << OptionsOutcome{Status::OptionsNotAFile,
                          printer,
                          QStringLiteral("/etc/cups/lpoptions"),
                          {},
                          NodeKind::Directory}
        << notAFile.arg(QStringLiteral("/etc/cups/lpoptions"), QStringLiteral("a directory"));
}

void LineUpPlanTest::savingOutcomesAreWorded()
{
    QFETCH(OptionsOutcome, outcome);
    QTEST(offsetsMessage(outcome), "message");
}

// Runs the tests with a QCoreApplication, so they need no display. The moc file has to be included
// after the class because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(LineUpPlanTest)
#include "tst_lineupplan.moc"
