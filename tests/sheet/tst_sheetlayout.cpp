// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet model: where the text filter sets each character of a label's
// page, and whether the page fits its label, for the nine labels, the
// printer's margins and pitches, and each way of not fitting; then the words
// for the verdict, what the page cut and the printer, and the geometry read
// from options, numbers no printer can print with included.

#include "printing/labelpage.h"
#include "sheet/printergeometry.h"
#include "sheet/sheetlayout.h"
#include "tests/support/fulllabel.h"
#include "tests/support/warnings.h"

#include <QTest>
#include <functional>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Where a label's text starts on the page of text: `index` is the label on the sheet, `column` and
// `line` the first character cell and row of its block, both counted from 0.
struct Position {
    int index;
    int column;
    int line;
};
constexpr Position positions[] = {{0, 0, 3},   {1, 27, 3}, {2, 55, 3},  {3, 0, 21}, {4, 27, 21},
                                  {5, 55, 21}, {6, 0, 39}, {7, 27, 39}, {8, 55, 39}};

// A printer that reaches the whole paper, as the PDF printer does, unless
// `printable` says how far it does not.
PrinterGeometry printer(QMarginsF margins, double cpi = 10, double lpi = 6, QSizeF paper = {612, 792},
                        QMarginsF printable = {})
{
    // Margins go in QMarginsF's order: left, top, right, bottom. The default pitch makes cells of
    // 7.2 by 12 pt, which the worked distances below rest on. Wrapping, the offset, the paper's
    // name and its origin keep their defaults, so a test that needs another value sets it on the
    // result.
    PrinterGeometry geometry;
    geometry.printer = QStringLiteral("Labels-PDF");
    geometry.paper = paper;
    geometry.margins = margins;
    geometry.printable = printable;
    geometry.cpi = cpi;
    geometry.lpi = lpi;
    return geometry;
}

// A job at the top left label with comment `index` (from 0) `characters` long.
LabelJob withComment(std::size_t index, qsizetype characters)
{
    // The short entry leaves the comment starting at cell 10 of the label's 25, so 15 characters
    // of it show. A comment of 18 characters therefore loses 3, one of 16 loses 1, and one of 15
    // loses nothing.
    LabelJob job;
    job.diskName = QStringLiteral("WORK");
    job.entries.at(index) = QStringLiteral("FILE");
    job.comments.at(index) = QString(characters, QLatin1Char('c'));
    return job;
}

// 210 by 297 mm in points: 17 pt narrower and 50 pt longer than Letter's 612 by 792.
const QSizeF a4{595.28, 841.89};

using Options = QMap<QString, QString>;

} // namespace

// QTest keeps the values of its data rows by metatype, so each type used with addColumn and QFETCH
// that Qt does not know itself is declared here. The macro has to stand outside any namespace,
// after the types are complete.
Q_DECLARE_METATYPE(PrinterGeometry)
Q_DECLARE_METATYPE(Fit)
Q_DECLARE_METATYPE(Overflow)
Q_DECLARE_METATYPE(OffPaper)
Q_DECLARE_METATYPE(Unknown)
Q_DECLARE_METATYPE(OutOfRange)
Q_DECLARE_METATYPE(LabelJob)

class SheetLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before each test function and again before each data row, so every row
    // starts with the check in force.
    void init() { testing::failOnStrayWarnings(); }

    void sheetIsNineTouchingLabelsOnLetter();
    void thePrintersOffsetMovesEveryCell();
    // A slot ending in `_data` is no test of its own: QTest calls it once to fill the table for
    // the slot of the same name without the ending, which then runs once for each row. The column
    // names are matched as strings at run time, so a column renamed here must be renamed in the
    // QFETCH and QTEST calls too.
    void fit_data();
    void fit();
    void eachCharacterIsJudgedOnItsInk_data();
    void eachCharacterIsJudgedOnItsInk();
    void measuredCellsAndGlyphs_data();
    void measuredCellsAndGlyphs();
    void longLinesWrapAndLongPagesBreakAsTheFilterDoes_data();
    void longLinesWrapAndLongPagesBreakAsTheFilterDoes();
    void redCellsAreTheCellsOutsideTheLabel();
    void cannotTell_data();
    void cannotTell();
    void fitSentence_data();
    void fitSentence();
    void whatThePageCutIsSaid_data();
    void whatThePageCutIsSaid();
    void cutCharactersLieWhereTheyWouldHaveBeen();
    void keptLinesLayOutAsANewLayoutDoes();
    void keptLinesGoWithAnyFieldOfTheGeometry_data();
    void keptLinesGoWithAnyFieldOfTheGeometry();
    void printerLine_data();
    void printerLine();
    void geometryFromOptions_data();
    void geometryFromOptions();
    void numbersNoPrinterCanPrintWith_data();
    void numbersNoPrinterCanPrintWith();
};

// The index runs along the rows: 0 is top left, 4 the centre, 8 bottom right. Three labels of 198
// pt take 594 of the paper's 612 pt across, which leaves the 9 pt on either side. Down the sheet
// the step is 216 pt, so label 4 starts at 36 + 216 = 252.
void SheetLayoutTest::sheetIsNineTouchingLabelsOnLetter()
{
    QCOMPARE(diskSheetLetter.labelBox(*Label::fromIndex(0)), QRectF(9, 36, 198, 198));
    QCOMPARE(diskSheetLetter.labelBox(*Label::fromIndex(4)), QRectF(207, 252, 198, 198));
    QCOMPARE(diskSheetLetter.labelBox(*Label::fromIndex(8)), QRectF(405, 468, 198, 198));
    // 0.125 in left over on either side, 0.5 in above and below.
    QCOMPARE(diskSheetLetter.labelBox(*Label::fromIndex(2)).right() + 9, diskSheetLetter.paper.width());
    QCOMPARE(diskSheetLetter.labelBox(*Label::fromIndex(8)).bottom() + 126, diskSheetLetter.paper.height());
}

void SheetLayoutTest::fit_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<Fit>("verdict");
    QTest::addColumn<Overflow>("overflow");
    QTest::addColumn<OffPaper>("offPaper");
    QTest::addColumn<double>("by");
    QTest::addColumn<int>("line"); // of the worst character, -1 when it fits

    const QMarginsF lined(18, 18, 18, 36); // the top margin lined up for the sheet
    const QMarginsF own(18, 36, 18, 36);   // the test printer's own: half an inch on top
    const auto fits = [](const char* name, int position, const PrinterGeometry& geometry) {
        QTest::newRow(name) << position << geometry << Fit::Fits << Overflow::None << OffPaper::No << 0.0 << -1;
    };
    // `by` is in points and belongs to the worst character alone; `line` is that character's line
    // in the page of text, not the row it lands on after wrapping.
    const auto misses = [](const char* name, int position, const PrinterGeometry& geometry, Overflow overflow,
                           OffPaper off, double by, int line) {
        QTest::newRow(name) << position << geometry << Fit::DoesNotFit << overflow << off << by << line;
    };
    fits("top left, top margin 18: fits", 0, printer(lined));
    fits("middle centre, top margin 18: fits", 4, printer(lined));
    fits("bottom right, top margin 18: fits (its leading spaces lie on the other labels)", 8, printer(lined));
    fits("8 lines per inch at the printer's own margins: fits", 0, printer(own, 10, 8));
    fits("top left on A4 paper, top margin 18: fits", 0, printer(lined, 10, 6, a4));
    // The last line, "ENTRY9    remark about file 9", has no descender: its
    // ink ends with the round letters' overshoot, 0.215 pt below the
    // baseline, 1.669 pt above its cells' bottom at 6 lpi.
    misses("top left, top margin 36: the last line's cells 6 pt below the label, its ink 4.331", 0, printer(own),
           Overflow::Below, OffPaper::No, 4.3313333, 16);
    misses("middle right, top margin 36: the last line's ink 4.331 pt below", 5, printer(own), Overflow::Below,
           OffPaper::No, 4.3313333, 34);
    misses("bottom centre, top margin 36: the last line's ink 4.331 pt below", 7, printer(own), Overflow::Below,
           OffPaper::No, 4.3313333, 52);
    // The two margins on either side of the limit: 31 + 204 = 235 pt puts the cells 1 pt past 234,
    // and 32 pt puts them 2 pt past. The ink stops 1.669 pt above the cells' bottom, so the first
    // fits and the second misses by 0.331 pt.
    fits("top margin 31: the last line's cells 1 pt below the label, its ink 0.669 pt above: fits", 0,
         printer({18, 31, 18, 36}));
    misses("top margin 32: the last line's ink 0.331 pt below the label", 0, printer({18, 32, 18, 36}), Overflow::Below,
           OffPaper::No, 0.3313333, 16);
    // The printable area spoils the verdict without filling in the overflow, its distance or its
    // line, so code that asks only for `overflow` sees None here. The sentence for this case is
    // tested in fitSentence_data.
    QTest::newRow("inside the label, past the printer's printable area: does not fit, though nothing leaves the label")
        << 0 << printer(lined, 10, 6, {612, 792}, {36, 36, 36, 36}) << Fit::DoesNotFit << Overflow::None << OffPaper::No
        << 0.0 << -1;
    // The ink of the 25th cell's "i" ends 0.972 pt short of it at 8 cpi; an
    // "E" inks from 0.141 of its cell.
    misses("8 characters per inch: 25 cells end 36 pt past the label's right edge, the ink 35.028", 0,
           printer(lined, 8), Overflow::PastRightEdge, OffPaper::No, 35.028, 7);
    // At 12 cpi a cell is 6 pt, so column 27 starts at 18 + 162 = 180 pt while the centre label
    // starts at 207. The "E" inks from 0.141 × 6 = 0.846 pt into its cell, which leaves 26.154.
    misses("12 characters per inch: the centre label's cells start 27 pt left of it, the ink 26.154", 1,
           printer(lined, 12), Overflow::PastLeftEdge, OffPaper::No, 26.154, 7);
    misses("left margin 0: the cells start 9 pt left of the label, the ink 7.985", 3, printer({0, 18, 18, 36}),
           Overflow::PastLeftEdge, OffPaper::No, 7.9848, 25);
    misses("12 lines per inch from the paper's top: the first line's cells 6 pt above the label, its ink 5.220", 0,
           printer({18, 0, 18, 36}, 10, 12), Overflow::Above, OffPaper::No, 5.2203333, 5);
    // Between the margins lie 612 - 19 - 18 = 575 pt, room for 79 whole cells of 7.2 pt. The right
    // label's text ends with the 80th, at 19 + 576 = 595 pt, 1 pt past the margin at 594. Wrapping
    // also pushes the last line some 94 pt below the label, yet the 1 pt is what is reported:
    // leaving the paper's text area ranks before any distance from the label.
    misses("left margin 19: 79 cells a line, the right label's last cell wraps 1 pt past the margin", 2,
           printer({19, 18, 18, 36}), Overflow::OffThePaper, OffPaper::Wrapped, 1.0, 7);
    PrinterGeometry cut = printer({19, 18, 18, 36});
    cut.wrap = false;
    misses("left margin 19, no wrapping: the right label's last cell is cut", 2, cut, Overflow::OffThePaper,
           OffPaper::Cut, 1.0, 7);
    // A4 leaves 595.28 - 36 = 559.28 pt, or 77 cells. The text ends at 18 + 576 = 594 pt against a
    // right margin at 577.28, hence 16.72. This distance is taken from the cells and not from the
    // ink, as is the one for a second page.
    misses("A4 paper: 77 cells a line, the right label wraps 16.72 pt past the margin", 5, printer(lined, 10, 6, a4),
           Overflow::OffThePaper, OffPaper::Wrapped, 16.72, 25);
    misses("bottom margin 160: the bottom label's last two lines print on a second page, 22 pt below", 6,
           printer({18, 18, 18, 160}), Overflow::OffThePaper, OffPaper::NextPage, 22.0, 52);
    // Unlike wrapping and page breaks, running off the paper's edge is judged on the ink: 10 pt
    // less the 1.015 pt that the "E" leaves blank at the left of its cell.
    misses("left margin -10: the first cells lie 10 pt beyond the paper's edge, their ink 8.985", 0,
           printer({-10, 18, 18, 36}), Overflow::OffThePaper, OffPaper::BeyondEdge, 8.9848, 7);
}

void SheetLayoutTest::fit()
{
    QFETCH(int, position);
    QFETCH(PrinterGeometry, geometry);
    const Position& at = positions[position];
    // The same Position gives both the place of the text on the page and the label it is judged
    // against. A mismatch between the two would measure the text against a neighbouring label.
    const SheetLayout layout =
        layOutOnSheet(labelPage(fullLabel(at.column, at.line)), geometry, *Label::fromIndex(at.index));

    QTEST(layout.fit.verdict, "verdict");
    QTEST(layout.fit.overflow, "overflow");
    QTEST(layout.fit.offPaper, "offPaper");
    QFETCH(double, by);
    // The expected distances are written to seven decimals at most, so they are compared within a
    // millionth of a point and not for equality.
    QVERIFY2(std::abs(layout.fit.by - by) < 1e-6, qPrintable(QString::number(layout.fit.by)));
    QTEST(layout.fit.line, "line");
    // Paper other than the sheet's is only noted: it leaves the verdict alone, as the A4 row that
    // fits shows.
    QCOMPARE(layout.fit.otherPaper, geometry.paper != diskSheetLetter.paper);
}

// One character on the first line, the top left label's edges against its
// cell (the label spans 9 to 207 pt across, 36 to 234 down; at 10 cpi and
// 6 lpi a cell is 7.2 by 12 pt, its baseline 10.116 pt below its top, the
// font 11.333 pt): the ink decides, as the ink table has it.
void SheetLayoutTest::eachCharacterIsJudgedOnItsInk_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<Overflow>("overflow"); // None: fits
    QTest::addColumn<double>("by");

    // The cell runs from 8.5 pt and the label from 9. An "E" inks from 8.5 + 1.015 = 9.515 pt,
    // inside; an "A" from 8.5576 pt, 0.4424 pt outside.
    const PrinterGeometry halfLeft = printer({8.5, 36, 18, 36}); // the cell 0.5 pt left of the label
    // The cell runs from 222 to 234 pt with its baseline at 232.116, so 1.884 pt are left under
    // the baseline before the label ends. An "x" needs none of it, a "g" about 2.49.
    const PrinterGeometry onBottom = printer({18, 222, 18, 36}); // the cell ends on the label's bottom edge
    const PrinterGeometry onTop = printer({18, 36, 18, 36});     // the cell starts on its top edge
    QTest::newRow("E, its cell 0.5 pt left of the label: its ink 1.0 pt into the cell, inside")
        << QStringLiteral("E") << halfLeft << Overflow::None << 0.0;
    QTest::newRow("A there: its ink 0.06 pt into the cell, 0.44 pt left of the label")
        << QStringLiteral("A") << halfLeft << Overflow::PastLeftEdge << 0.4424;
    QTest::newRow("x, its cell ending on the label's bottom edge: its ink ends on the baseline, inside")
        << QStringLiteral("x") << onBottom << Overflow::None << 0.0;
    QTest::newRow("g there: its descender 2.5 pt below the baseline, 0.61 pt below the label")
        << QStringLiteral("g") << onBottom << Overflow::Below << 0.6093333;
    // With no ink known for it, a character is judged on the larger extent of its cell and its
    // glyph box. The box ends 0.836 pt below the cell at this pitch, so it decides here; the error
    // is on the side of reporting a miss.
    QTest::newRow("a character not measured there: its cell and glyph box, 0.836 pt below")
        << QStringLiteral("中") << onBottom << Overflow::Below << 0.836;
    QTest::newRow("Å, its cell on the label's top edge: its ring 10.66 pt above the baseline, 0.55 pt above the label")
        << QStringLiteral("Å") << onTop << Overflow::Above << 0.5486667;
    // The cell lies 9 pt left of the label and 36 pt above it, so only the rule that blanks do not
    // count makes this fit.
    QTest::newRow("a no-break space past the label prints nothing: fits")
        << QStringLiteral("\u00a0") << printer({0, 0, 18, 36}) << Overflow::None << 0.0;
}

void SheetLayoutTest::eachCharacterIsJudgedOnItsInk()
{
    QFETCH(QString, character);
    QFETCH(PrinterGeometry, geometry);
    QFETCH(Overflow, overflow);
    QFETCH(double, by);
    // A page of one line with one character, so the verdict can come from nothing else. A default
    // Label is the top left one.
    const SheetLayout layout = layOutOnSheet({character}, geometry, Label());
    QCOMPARE(layout.fit.verdict, overflow == Overflow::None ? Fit::Fits : Fit::DoesNotFit);
    QCOMPARE(layout.fit.overflow, overflow);
    QVERIFY2(std::abs(layout.fit.by - by) < 1e-6, qPrintable(QString::number(layout.fit.by, 'f', 7)));
    // Inside exactly when its ink is; the blank inks nothing at all.
    const PlacedCharacter& placed = layout.characters.first();
    // A blank can lie outside its label while the verdict is Fits, so `inside` is compared with
    // the verdict only for a character that inks. The first branch makes sure that the no-break
    // space alone goes unchecked: a letter wrongly taken for blank fails there.
    if (!printsSomething(placed)) {
        QCOMPARE(placed.character, QChar(0xa0));
    } else {
        QCOMPARE(placed.inside, overflow == Overflow::None);
    }
}

// What pdftotext and the page's content stream showed for the first
// character of a job, at the given margins and pitch.
void SheetLayoutTest::measuredCellsAndGlyphs_data()
{
    // The rows part what depends on which pitch. At 15 cpi the glyph has the same top, bottom and
    // baseline as at 10 cpi, so the height follows the lines per inch alone and the width the
    // characters per inch. The baseline lies 0.843 of a row below its top: 10.116 of 12 pt, 20.232
    // of 24 pt.
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<QRectF>("glyph"); // xMin, yMin, xMax, yMax as pdftotext gave them
    QTest::addColumn<double>("baseline");

    // QRectF's constructor from four numbers takes a width and a height, while these are two
    // corners, so they go in as points.
    const auto box = [](double x0, double y0, double x1, double y1) {
        return QRectF(QPointF(x0, y0), QPointF(x1, y1));
    };
    QTest::newRow("10 cpi, 6 lpi at 18, 36")
        << printer({18, 36, 18, 36}) << box(18, 37.514253, 25.199203, 48.835920) << 46.116;
    QTest::newRow("10 cpi, 6 lpi at 30, 20")
        << printer({30, 20, 18, 36}) << box(30, 21.514253, 37.199203, 32.835920) << 30.116;
    QTest::newRow("12 cpi, 8 lpi at 0, 0")
        << printer({0, 0, 18, 36}, 12, 8) << box(0, 1.135500, 5.999478, 9.627000) << 7.587;
    QTest::newRow("12.5 cpi, 6.5 lpi at 18, 36")
        << printer({18, 36, 18, 36}, 12.5, 6.5) << box(18, 37.397342, 23.759760, 47.848880) << 45.338;
    QTest::newRow("10 cpi, 3 lpi at 18, 36")
        << printer({18, 36, 18, 36}, 10, 3) << box(18, 39.027747, 25.199520, 61.672080) << 56.232;
    QTest::newRow("15 cpi, 6 lpi at 18, 36")
        << printer({18, 36, 18, 36}, 15) << box(18, 37.514253, 22.799468, 48.835920) << 46.116;
}

void SheetLayoutTest::measuredCellsAndGlyphs()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(QRectF, glyph);
    QFETCH(double, baseline);
    const SheetLayout layout = layOutOnSheet({QStringLiteral("X")}, geometry, *Label::fromIndex(0));
    QCOMPARE(layout.characters.size(), 1);
    const PlacedCharacter& x = layout.characters.first();
    // The cell follows exactly from the margins and the pitch, so it is compared as it is. The
    // baseline and the glyph box are checked against measured, rounded numbers and get a
    // tolerance.
    QCOMPARE(x.cell, QRectF(geometry.margins.left(), geometry.margins.top(), 72 / geometry.cpi, 72 / geometry.lpi));
    QVERIFY2(std::abs(x.baseline - baseline) < 0.002, qPrintable(QString::number(x.baseline, 'f', 4)));
    // The four edges are compared one by one, so a failure prints the two numbers that differ.
    for (const auto& [model, real] : {std::pair{x.glyph.left(), glyph.left()},
                                      {x.glyph.top(), glyph.top()},
                                      {x.glyph.right(), glyph.right()},
                                      {x.glyph.bottom(), glyph.bottom()}}) {
        QVERIFY2(std::abs(model - real) < 0.01, qPrintable(QStringLiteral("%1 against %2").arg(model).arg(real)));
    }
}

// Each row as the filter printed it: where the first character of the last
// line of the page landed.
void SheetLayoutTest::longLinesWrapAndLongPagesBreakAsTheFilterDoes_data()
{
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<PrinterGeometry>("geometry");
    // The underscore keeps this column, the printed page counted from 0, apart from `page`, the
    // lines of text that go in.
    QTest::addColumn<int>("page_");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("cell");

    const QString next = QStringLiteral("next");
    // 612 - 40 - 18 = 554 pt holds 76 whole cells of 7.2 pt; the 6.8 pt left over hold none.
    const QMarginsF left40(40, 36, 18, 36); // 76 cells a line
    QTest::newRow("a line of exactly 76 cells wraps nothing")
        << QStringList{QString(76, QLatin1Char('A')), next} << printer(left40) << 0 << 1 << 0;
    // One letter and 79 spaces make 80 cells, so four spaces go onto row 1 and "next" lands on row
    // 2. A layout that trimmed the spaces first would put it on row 1.
    QTest::newRow("trailing spaces past the margin wrap too")
        << QStringList{QStringLiteral("B") + QString(79, QLatin1Char(' ')), next} << printer(left40) << 0 << 2 << 0;
    // 76 of the 85 spaces fill row 0, the other 9 take cells 0 to 8 of row 1, and the letter
    // follows in cell 9.
    QTest::newRow("leading spaces past the margin wrap: the letter lands in cell 9 of the next line")
        << QStringList{QString(85, QLatin1Char(' ')) + QStringLiteral("C")} << printer(left40) << 0 << 1 << 9;
    QTest::newRow("page-left 19: 79 cells, the 80th wraps")
        << QStringList{QString(80, QLatin1Char('D'))} << printer({19, 36, 18, 36}) << 0 << 1 << 0;
    PrinterGeometry cut = printer(left40);
    cut.wrap = false;
    QTest::newRow("no wrapping: the rest is cut, the next line follows")
        << QStringList{QString(80, QLatin1Char('D')), next} << cut << 0 << 1 << 0;
    QStringList seventy;
    for (int i = 0; i < 70; ++i) {
        seventy += QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    QTest::newRow("60 lines a page at 36 pt margins: line 69 is line 9 of the second page")
        << seventy << printer({18, 36, 18, 36}) << 1 << 9 << 0;
    QTest::newRow("54 lines a page with page-bottom 100: line 69 is line 15 of the second page")
        << seventy << printer({18, 36, 18, 100}) << 1 << 15 << 0;
}

void SheetLayoutTest::longLinesWrapAndLongPagesBreakAsTheFilterDoes()
{
    QFETCH(QStringList, page);
    QFETCH(PrinterGeometry, geometry);
    const SheetLayout layout = layOutOnSheet(page, geometry, *Label::fromIndex(0));
    // Characters cut at the margin stay in the layout, marked Cut, and spaces are placed like any
    // others. Both are passed over, since the measured printout shows neither.
    const auto printed = [](const PlacedCharacter& c) {
        return c.character != QLatin1Char(' ') && c.offPaper != OffPaper::Cut;
    };
    // The search runs from the end because the rows of the table say where the last printed line
    // landed. The check after it keeps the dereference from reaching past the end when nothing was
    // printed.
    const auto last = std::find_if(layout.characters.crbegin(), layout.characters.crend(), printed);
    QVERIFY(last != layout.characters.crend());
    // The leftmost character printed on the line of the last one.
    const PlacedCharacter* first = &*last;
    for (const PlacedCharacter& c : layout.characters) {
        // Cell positions start over on each page, so two characters share a row only when both
        // page and top agree. The tops can be compared exactly because cells of one row get the
        // same number.
        if (printed(c) && c.page == last->page && c.cell.top() == last->cell.top()
            && c.cell.left() < first->cell.left()) {
            first = &c;
        }
    }
    const double height = 72 / geometry.lpi;
    const double width = 72 / geometry.cpi;
    QTEST(first->page, "page_");
    // Rounded and not truncated: the quotient of two doubles can come out just under a whole
    // number, and a cast alone would then give the row before.
    QTEST(static_cast<int>(std::round((first->cell.top() - geometry.margins.top()) / height)), "row");
    QTEST(static_cast<int>(std::round((first->cell.left() - geometry.margins.left()) / width)), "cell");
}

// The preview draws in red exactly the characters the verdict counts against
// the label, plus spaces, which it does not count.
void SheetLayoutTest::redCellsAreTheCellsOutsideTheLabel()
{
    const SheetLayout layout =
        layOutOnSheet(labelPage(fullLabel(27, 21)), printer({18, 36, 18, 36}), *Label::fromIndex(4));
    QCOMPARE(layout.fit.verdict, Fit::DoesNotFit);
    for (const PlacedCharacter& c : layout.characters) {
        const bool lastLine = c.line == 21 + 13;
        const bool onLabelColumns = c.column >= 27;
        QCOMPARE(c.inside, !lastLine && onLabelColumns);
    }
}

void SheetLayoutTest::cannotTell_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<Unknown>("unknown");
    QTest::newRow("a raw queue") << PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels"))
                                 << Unknown::RawQueue;
    QTest::newRow("no default printer") << PrinterGeometry::unknownBecause(Unknown::NoDefaultPrinter)
                                        << Unknown::NoDefaultPrinter;
    // An empty initialiser makes a default QSizeF, which holds no valid size, unlike a paper given
    // with a width of 0.
    QTest::newRow("no paper size") << printer({18, 36, 18, 36}, 10, 6, {}) << Unknown::NoPaper;
    QTest::newRow("a pitch of 0 prints nothing") << printer({18, 36, 18, 36}, 0) << Unknown::UnusablePitch;
    // 300 + 312 pt is the whole 612 pt of the paper. Neither margin is too large alone; together
    // they leave no width for a single cell, and that is enough for NoRoom.
    QTest::newRow("margins wider than the paper") << printer({300, 36, 312, 36}) << Unknown::NoRoom;
}

void SheetLayoutTest::cannotTell()
{
    QFETCH(PrinterGeometry, geometry);
    const SheetLayout layout = layOutOnSheet(labelPage(fullLabel(0, 3)), geometry, *Label::fromIndex(0));
    QCOMPARE(layout.fit.verdict, Fit::CannotTell);
    QTEST(layout.fit.unknown.value(), "unknown");
    // With the verdict CannotTell no character is placed at all, so what draws the layout has
    // nothing wrong to show.
    QVERIFY(layout.characters.isEmpty());
}

void SheetLayoutTest::fitSentence_data()
{
    // The position picks both the label and the place of the text, as in fit_data. Rows whose
    // geometry is unknown give 0 only because fitSentence() looks a position up for every row.
    QTest::addColumn<int>("position");
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("fits") << 0 << printer({18, 18, 18, 36})
                          << QStringLiteral("Fits: every line lands inside the label.");
    QTest::newRow("fits on A4")
        << 0 << printer({18, 18, 18, 36}, 10, 6, a4)
        << QStringLiteral("Fits: every line lands inside the label. The printer's paper is A4, not Letter: this "
                          "assumes the sheet is fed against its top left corner.");
    // 4.331 pt is 0.0602 in and 1.53 mm. Inches are rounded to two decimals and millimetres to
    // one, each from the points and not one from the other: 1 pt reads 0.01 in and 0.4 mm.
    QTest::newRow("below the label") << 0 << printer({18, 36, 18, 36})
                                     << QStringLiteral("Does not fit: the last line ends 0.06 in (1.5 mm) below the "
                                                       "label. Line the printer up, or set page-top.");
    QTest::newRow("above the label") << 0 << printer({18, 0, 18, 36}, 10, 12)
                                     << QStringLiteral("Does not fit: the first line starts 0.07 in (1.8 mm) above "
                                                       "the label. Line the printer up, or set page-top.");
    QTest::newRow("past the right edge")
        << 0 << printer({18, 18, 18, 36}, 8)
        << QStringLiteral("Does not fit: a line ends 0.49 in (12.4 mm) past the label's right edge. Line the printer "
                          "up, or set page-left.");
    QTest::newRow("left of the label") << 0 << printer({0, 18, 18, 36})
                                       << QStringLiteral("Does not fit: a line starts 0.11 in (2.8 mm) left of the "
                                                         "label. Line the printer up, or set page-left.");
    // The nine entries above the last each wrap one cell, which moves the last line down 9 × 12 =
    // 108 pt. Its ink ended 13.669 pt above the label's bottom edge before, so it now ends 94.331
    // pt below, 1.31 in. The clause about the printer's margin still comes first, though its
    // distance is far smaller.
    QTest::newRow("wraps, and the wrapped lines push the last one below the label")
        << 2 << printer({19, 18, 18, 36})
        << QStringLiteral(
               "Does not fit: a line runs 0.01 in (0.4 mm) past the printer's right margin, so its end "
               "wraps onto the next line, and the last line ends 1.31 in (33.3 mm) below the label. Line the "
               "printer up, or set page-left and page-top.");
    PrinterGeometry cut = printer({19, 18, 18, 36});
    cut.wrap = false;
    // The same overrun without wrapping moves no later line, so there is one clause, and only
    // page-left is advised.
    QTest::newRow("cut at the printer's right margin")
        << 2 << cut
        << QStringLiteral("Does not fit: a line runs 0.01 in (0.4 mm) past the printer's right margin, so its end is "
                          "cut off. Line the printer up, or set page-left.");
    QTest::newRow("past the right edge and below: both named, the farther first, the label named once")
        << 0 << printer({18, 36, 18, 36}, 8)
        << QStringLiteral("Does not fit: a line ends 0.49 in (12.4 mm) past the label's right edge, and the last line "
                          "ends 0.06 in (1.5 mm) below it. Line the printer up, or set page-left and page-top.");
    // The ink starts at 18 + 1.015 pt and the printer prints from 36, so 16.985 pt are lost, 0.24
    // in. No setting is advised, because the text already lies where the label wants it.
    QTest::newRow("inside the label but past the printer's printable area: nothing to set")
        << 0 << printer({18, 18, 18, 36}, 10, 6, {612, 792}, {36, 36, 36, 36})
        << QStringLiteral("Does not fit: the text reaches 0.24 in (6.0 mm) past the printer's printable area, where "
                          "the printer does not print.");
    // The printable area is named last although its 0.24 in is the largest of the three distances,
    // so the order by distance holds only among the label's own edges.
    QTest::newRow("left, above and past the printable area: three clauses, the printable area last")
        << 0 << printer({0, 0, 18, 36}, 10, 12, {612, 792}, {18, 36, 18, 36})
        << QStringLiteral("Does not fit: a line starts 0.11 in (2.8 mm) left of the label, the first line starts "
                          "0.07 in (1.8 mm) above it, and the text reaches 0.24 in (6.0 mm) past the printer's "
                          "printable area, where the printer does not print. Line the printer up, or set page-left and "
                          "page-top.");
    QTest::newRow("second page") << 6 << printer({18, 18, 18, 160})
                                 << QStringLiteral("Does not fit: the last line ends 0.31 in (7.8 mm) below the "
                                                   "printer's bottom margin, so it prints on a second page. Line the "
                                                   "printer up, or set page-top.");
    // A character beyond the paper counts there and not against the label as well. The cells start
    // at -10, -2.8 and 4.4 pt; the third is the first on the paper, about 4.6 pt left of the
    // label's edge at 9, which gives the 0.06 in of the second clause.
    QTest::newRow("beyond the paper") << 0 << printer({-10, 18, 18, 36})
                                      << QStringLiteral("Does not fit: the text reaches 0.12 in (3.2 mm) beyond the "
                                                        "edge of the paper, and a line starts 0.06 in (1.6 mm) left "
                                                        "of the label. Line the printer up, or set page-left and "
                                                        "page-top.");
    QTest::newRow("a raw queue") << 0 << PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels"))
                                 << QStringLiteral("Cannot tell: Labels is a raw queue: the printer itself decides "
                                                   "where the text lands.");
    QTest::newRow("no printer") << 0 << PrinterGeometry::unknownBecause(Unknown::NoPrinter)
                                << QStringLiteral("Cannot tell: no printer is set up.");
    QTest::newRow("no default printer") << 0 << PrinterGeometry::unknownBecause(Unknown::NoDefaultPrinter)
                                        << QStringLiteral("Cannot tell: there is no default printer.");
    QTest::newRow("no server") << 0 << PrinterGeometry::unknownBecause(Unknown::NoServer)
                               << QStringLiteral("Cannot tell: no print server is running.");
    QTest::newRow("no answer") << 0 << PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering)
                               << QStringLiteral("Cannot tell: the print server does not answer.");
    // The sentence names both pitches, though only the characters per inch are 0, because it says
    // what the printer is set to as a whole.
    QTest::newRow("pitch 0") << 0 << printer({18, 36, 18, 36}, 0)
                             << QStringLiteral("Cannot tell: Labels-PDF is set to print 0 characters and 6 lines per "
                                               "inch, which prints nothing.");
}

void SheetLayoutTest::fitSentence()
{
    QFETCH(int, position);
    QFETCH(PrinterGeometry, geometry);
    const Position& at = positions[position];
    const SheetLayout layout =
        layOutOnSheet(labelPage(fullLabel(at.column, at.line)), geometry, *Label::fromIndex(at.index));
    QTEST(quillet::fitSentence(layout.fit, geometry), "sentence");
}

void SheetLayoutTest::whatThePageCutIsSaid_data()
{
    QTest::addColumn<LabelJob>("job");
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<QString>("sentence");

    // This geometry fits the label, so what a row adds after the verdict comes from the cuts
    // alone.
    const PrinterGeometry lined = printer({18, 18, 18, 36});
    const QString fits = QStringLiteral("Fits: every line lands inside the label. ");
    QTest::newRow("a comment 3 past the edge: which, and how many")
        << withComment(1, 18) << lined
        << fits + QStringLiteral("3 characters of comment 2 are cut at the label's edge.");
    QTest::newRow("one character: is cut")
        << withComment(1, 16) << lined << fits + QStringLiteral("1 character of comment 2 is cut at the label's edge.");
    QTest::newRow("every comment cut alike: one run of numbers")
        << fullLabel(0, 3) << lined
        << fits + QStringLiteral("4 characters each of comments 1 to 10 are cut at the label's edge.");
    // Three comments of 19 characters each lose 4. Equal counts are gathered even where the
    // comments are not neighbours: 1 and 2 alone do not make a range, so all three are listed.
    LabelJob scattered = withComment(0, 19);
    scattered.comments.at(1) = scattered.comments.at(4) = scattered.comments.at(0);
    QTest::newRow("comments cut alike but not in a run: listed")
        << scattered << lined
        << fits + QStringLiteral("4 characters each of comments 1, 2 and 5 are cut at the label's edge.");
    // A name of 27 characters loses 2 of the label's 25 cells' worth and an entry of 30 loses 5.
    // That entry fills its whole line, so even a comment of one character has no room left and is
    // cut entirely.
    LabelJob fields = withComment(2, 1);
    fields.diskName = QString(27, QLatin1Char('N'));
    fields.entries.at(2) = QString(30, QLatin1Char('E'));
    QTest::newRow("the disk name, an entry and its comment: each, in the page's order")
        << fields << lined
        << fits
               + QStringLiteral(
                   "2 characters of the disk name, 5 of entry 3 and 1 of comment 3 are cut at the label's edge.");
    // The cuts are worked out from the job without a geometry, so they are known when the
    // printer's answer is not.
    QTest::newRow("a printer that cannot tell: the cut is still said")
        << withComment(1, 18) << PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering)
        << QStringLiteral("Cannot tell: the print server does not answer. 3 characters of comment 2 are cut at the "
                          "label's edge.");
    QTest::newRow("nothing cut: nothing said")
        << withComment(1, 15) << lined << QStringLiteral("Fits: every line lands inside the label.");
}

void SheetLayoutTest::whatThePageCutIsSaid()
{
    QFETCH(LabelJob, job);
    QFETCH(PrinterGeometry, geometry);
    // The same list goes to the layout and to the sentence. It must come from the same job as the
    // page, since each cut names a line of that page.
    const QList<FieldCut> cuts = labelPageCuts(job);
    const SheetLayout layout = layOutOnSheet(labelPage(job), geometry, Label(), diskSheetLetter, cuts);
    QTEST(quillet::fitSentence(layout.fit, geometry, diskSheetLetter, cuts), "sentence");
}

// Each character the page cut is placed where the filter would have set it
// in the page uncut, and counts for nothing; one that would have wrapped past
// the printer's right margin is left out.
void SheetLayoutTest::cutCharactersLieWhereTheyWouldHaveBeen()
{
    const PrinterGeometry lined = printer({18, 18, 18, 36});
    // The two labels take the two ways this can go: right of the top left label there is room for
    // the cut text, while the top right label's text ends exactly at the printer's right margin.
    for (const int index : {0, 2}) {
        const Position& at = positions[index];
        const LabelJob job = fullLabel(at.column, at.line);
        const QList<FieldCut> cuts = labelPageCuts(job);
        QStringList uncut = labelPage(job);
        for (const FieldCut& cut : cuts) {
            // A cut line ends where its cut begins, so appending the text gives back the line as
            // it was before the page cut it. With several cuts on a line this relies on their
            // order in the list.
            uncut[cut.line] += cut.text;
        }
        const Label label = *Label::fromIndex(index);
        const SheetLayout layout = layOutOnSheet(labelPage(job), lined, label, diskSheetLetter, cuts);
        const SheetLayout whole = layOutOnSheet(uncut, lined, label);
        QCOMPARE(layout.fit.verdict, Fit::Fits);
        QList<PlacedCharacter> expected;
        for (const PlacedCharacter& c : whole.characters) {
            // Only what lies past the label's 25 columns and still prints in place is expected.
            // Wrapped characters are dropped here just as the layout leaves them out of its `cut`
            // list.
            if (c.column >= at.column + labelWidth && c.offPaper == OffPaper::No) {
                expected += c;
            }
        }
        // Ten comments lose 4 characters each. At the right label the text ends at cell 80, and
        // 576 pt between the margins hold exactly 80 cells, so all of the cut characters would
        // wrap.
        QCOMPARE(layout.cut.size(), index == 0 ? 40 : 0); // at the right label they would wrap
        QCOMPARE(layout.cut.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(layout.cut.at(i).character, expected.at(i).character);
            QCOMPARE(layout.cut.at(i).cell, expected.at(i).cell);
            // This holds even where the cell itself would lie on the label: the first cut cell
            // runs from 198 to 205.2 pt and the label ends at 207. Hence `inside` is not compared
            // with the whole page's value.
            QVERIFY(!layout.cut.at(i).inside);
        }
    }
}

// A page typed, wrapped, shortened and laid out for other printers and
// labels, one cache kept throughout: each layout the same as a new one's,
// character for character and spill for spill.
void SheetLayoutTest::keptLinesLayOutAsANewLayoutDoes()
{
    const PrinterGeometry lined = printer({18, 18, 18, 36});
    // 612 - 18 - 300 = 294 pt, so 40 cells a line.
    const PrinterGeometry narrow = printer({18, 18, 300, 36});
    const PrinterGeometry cut = [&] {
        PrinterGeometry geometry = narrow;
        geometry.wrap = false;
        return geometry;
    }();
    const PrinterGeometry short_ = printer({18, 700, 18, 36});
    const QStringList page = labelPage(fullLabel(0, 3));
    const auto typed = [&](int line, const QString& text) {
        QStringList changed = page;
        changed[line] += text;
        return changed;
    };
    // The geometry is pointed to and not copied, so the geometries above must outlive the list of
    // steps.
    struct Step {
        QStringList page;
        const PrinterGeometry* geometry;
        Label label;
    };
    const Label first = *Label::fromIndex(0);
    const Label last = *Label::fromIndex(8);
    // The order is the test: each step meets a cache filled by the one before. Lines grow and
    // shrink, rows move down and back up, the page gets fewer lines than the cache holds, and
    // printer and label change under unchanged text. The last step goes back to the first label,
    // where lines kept for label 8 would have the wrong `inside`.
    const QList<Step> steps{
        {page, &lined, first},
        {typed(5, QStringLiteral("x")), &lined, first},
        {typed(5, QStringLiteral("xy")), &lined, first},
        {typed(5, QString(60, QLatin1Char('w'))), &lined, first}, // past the label and the paper: later rows move
        {typed(5, QStringLiteral("x")), &lined, first},
        {typed(5, QStringLiteral("x")), &narrow, first},
        {typed(2, QString(40, QLatin1Char('w'))), &cut, first},
        {typed(2, QString(40, QLatin1Char('w'))), &short_, first}, // the later lines on a second page
        {page.first(3), &short_, first},
        {page, &lined, last},
        {typed(5, QStringLiteral("x")), &lined, first},
    };
    LineCache cache;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& step = steps.at(i);
        // Only this call gets the cache; the one below works everything out anew and serves as the
        // reference. Both must be given the same page, geometry and label.
        const SheetLayout kept = layOutOnSheet(step.page, *step.geometry, step.label, diskSheetLetter, {}, &cache);
        const SheetLayout fresh = layOutOnSheet(step.page, *step.geometry, step.label);
        // Checked before the loop, which reads both lists by the same index.
        QVERIFY2(kept.characters.size() == fresh.characters.size(), qPrintable(QString::number(i)));
        for (qsizetype c = 0; c < fresh.characters.size(); ++c) {
            const PlacedCharacter& a = kept.characters.at(c);
            const PlacedCharacter& b = fresh.characters.at(c);
            // Numbers are compared without a tolerance: a kept line is meant to hold the very
            // result of the same arithmetic. The message gives the step, which tells which change
            // the cache did not notice.
            QVERIFY2(a.character == b.character && a.line == b.line && a.column == b.column && a.page == b.page
                         && a.cell == b.cell && a.glyph == b.glyph && a.ink == b.ink && a.baseline == b.baseline
                         && a.offPaper == b.offPaper && a.inside == b.inside && a.inReach == b.inReach,
                     qPrintable(QStringLiteral("step %1, character %2").arg(i).arg(c)));
        }
        QCOMPARE(kept.fit.verdict, fresh.fit.verdict);
        // The spills hold every way of not fitting that the sentence speaks of, while `overflow`,
        // `line` and `column` describe the worst alone. A cache could get the worst right and lose
        // another, so both are compared.
        QCOMPARE(kept.fit.spills.size(), fresh.fit.spills.size());
        for (qsizetype s = 0; s < fresh.fit.spills.size(); ++s) {
            const Spill& a = kept.fit.spills.at(s);
            const Spill& b = fresh.fit.spills.at(s);
            QVERIFY2(a.overflow == b.overflow && a.offPaper == b.offPaper && a.by == b.by && a.line == b.line
                         && a.column == b.column,
                     qPrintable(QStringLiteral("step %1, spill %2").arg(i).arg(s)));
        }
        QCOMPARE(kept.fit.overflow, fresh.fit.overflow);
        QCOMPARE(kept.fit.line, fresh.fit.line);
        QCOMPARE(kept.fit.column, fresh.fit.column);
    }
}

// The kept lines and the Preview's Print compare the geometry in one way,
// its equality: a change to any one field, those that say what the Printer
// line says as much as those that place a character, lays the lines out anew.
void SheetLayoutTest::keptLinesGoWithAnyFieldOfTheGeometry_data()
{
    QTest::addColumn<PrinterGeometry>("changed");
    const PrinterGeometry was = printer({18, 18, 18, 36});
    // Every row differs from `was` in one field and is named after it, so a failure points at the
    // field. A field added to PrinterGeometry is covered only once it has a row here.
    const auto row = [&was](const char* field, const std::function<void(PrinterGeometry&)>& change) {
        PrinterGeometry changed = was;
        change(changed);
        QTest::newRow(field) << changed;
    };
    row("printer", [](PrinterGeometry& g) { g.printer = QStringLiteral("Other-PDF"); });
    row("unknown", [](PrinterGeometry& g) { g.unknown = Unknown::RawQueue; });
    row("paper", [](PrinterGeometry& g) { g.paper = QSizeF(612, 1008); });
    row("paper's name", [](PrinterGeometry& g) { g.paperName = QStringLiteral("Legal"); });
    row("borderless", [](PrinterGeometry& g) { g.borderless = true; });
    row("paper's origin", [](PrinterGeometry& g) { g.paperOrigin.ownPaper = QStringLiteral("A4"); });
    row("margins", [](PrinterGeometry& g) { g.margins.setTop(19); });
    row("printable area", [](PrinterGeometry& g) { g.printable.setLeft(12); });
    row("characters per inch", [](PrinterGeometry& g) { g.cpi = 12; });
    row("lines per inch", [](PrinterGeometry& g) { g.lpi = 8; });
    row("wrap", [](PrinterGeometry& g) { g.wrap = false; });
    row("offset", [](PrinterGeometry& g) { g.offset = QPointF(0, 0.5); });
    row("options file", [](PrinterGeometry& g) { g.optionsFile.path = QStringLiteral("/tmp/lpoptions"); });
    row("setting to blame", [](PrinterGeometry& g) { g.outOfRange = OutOfRange::Cpi; });
}

void SheetLayoutTest::keptLinesGoWithAnyFieldOfTheGeometry()
{
    QFETCH(PrinterGeometry, changed);
    // Must be the same geometry as `was` in the data function. Otherwise each row would differ in
    // more than its one field, and the test would pass whatever the field did.
    const PrinterGeometry was = printer({18, 18, 18, 36});
    const Label topLeft = *Label::fromIndex(0);
    LineCache cache;
    layOutOnSheet(labelPage(fullLabel(0, 3)), was, topLeft, diskSheetLetter, {}, &cache);
    // Without this an empty cache would pass the last check for nothing. It has to come first, as
    // asking with the changed geometry is what drops the lines.
    QVERIFY(!cache.of(topLeft, diskSheetLetter, was).lines.isEmpty());
    // Fails when the equality leaves the row's field out, which tells that fault apart from a
    // cache that does not use the equality.
    QVERIFY(changed != was);
    QVERIFY(cache.of(topLeft, diskSheetLetter, changed).lines.isEmpty());
}

void SheetLayoutTest::printerLine_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    const QLocale c = QLocale::c();
    QTest::newRow("the PDF printer with a quarter inch on the left, half an inch on top")
        << printer({18, 36, 18, 36}) << c
        << QStringLiteral("Labels-PDF · Letter · margins 0.25 in left, 0.5 in top · 10 characters, 6 lines per inch");
    // No paper name is set in this geometry, so "A4" is found from the size. The inches are
    // rounded to two decimals: 20 / 72 = 0.278 and 50 / 72 = 0.694.
    QTest::newRow("A4, odd margins, fractional pitch")
        << printer({20, 50, 18, 36}, 12.5, 6.5, a4) << c
        << QStringLiteral("Labels-PDF · A4 · margins 0.28 in left, 0.69 in top · 12.5 characters, 6.5 lines per inch");
    QTest::newRow("a paper of no usual size")
        << printer({18, 36, 18, 36}, 10, 6, {288, 432}) << c
        << QStringLiteral("Labels-PDF · 4 × 6 in · margins 0.25 in left, 0.5 in top · 10 characters, 6 lines per inch");
    PrinterGeometry german = printer({20, 50, 18, 36}, 12.5, 6.5, {612, 396});
    // The offset is kept in points, so 1.5 and 2 mm are converted here and must come back as whole
    // tenths. Millimetres keep their decimal, "2,0", while inches and pitches drop a trailing
    // zero.
    german.offset = QPointF(1.5, 2.0) * 72.0 / 25.4;
    QTest::newRow("every number in the user's decimal sign")
        << german << QLocale(QLocale::German, QLocale::Germany)
        << QStringLiteral("Labels-PDF · 8,5 × 5,5 in · margins 0,28 in left, 0,69 in top · 12,5 characters, 6,5 lines "
                          "per inch · lined up: 1,5 mm right, 2,0 mm down");

    PrinterGeometry sheet = printer({18, 36, 18, 36});
    // The three parts are where the paper came from, the user's option that named it and the
    // printer's own paper. Each source fills only the part its words need.
    sheet.paperOrigin = {PaperSource::Sheet, {}, QStringLiteral("A4")};
    QTest::newRow("the sheet's Letter asked for in place of the printer's A4")
        << sheet << c
        << QStringLiteral("Labels-PDF · Letter (the sheet; the printer's own paper is A4) · margins 0.25 in left, "
                          "0.5 in top · 10 characters, 6 lines per inch");
    PrinterGeometry users = printer({20, 12, 20, 30}, 10, 6, a4);
    users.paperName = QStringLiteral("A4");
    users.paperOrigin = {PaperSource::Users, QStringLiteral("PageSize"), {}};
    QTest::newRow("the user's own PageSize")
        << users << c
        << QStringLiteral("Labels-PDF · A4 (your own PageSize option; the sheet is Letter) · margins 0.28 in left, "
                          "0.17 in top · 10 characters, 6 lines per inch");
    // Empty braces give margins of 0 on all four sides, and they are still written out. As the
    // paper is the sheet's own Letter, the words name the option without adding what the sheet is.
    PrinterGeometry borderless = printer({});
    borderless.paperName = QStringLiteral("Letter");
    borderless.borderless = true;
    borderless.paperOrigin = {PaperSource::Users, QStringLiteral("media"), {}};
    QTest::newRow("the user's borderless Letter")
        << borderless << c
        << QStringLiteral("Labels-PDF · Letter borderless (your own media option) · margins 0 in left, 0 in top · 10 "
                          "characters, 6 lines per inch");
    PrinterGeometry own = printer({20, 12, 20, 30}, 10, 6, a4);
    own.paperOrigin = {PaperSource::PrintersOwn, {}, {}};
    QTest::newRow("a printer that takes no Letter")
        << own << c
        << QStringLiteral("Labels-PDF · A4 (the printer takes no Letter, the sheet's paper) · margins 0.28 in left, "
                          "0.17 in top · 10 characters, 6 lines per inch");
    QTest::newRow("a raw queue") << PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels")) << c
                                 << QStringLiteral("Labels · a raw queue: the printer itself places the text");
    QTest::newRow("no printer") << PrinterGeometry::unknownBecause(Unknown::NoPrinter) << c
                                << QStringLiteral("No printer");
}

void SheetLayoutTest::printerLine()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(QLocale, locale);
    QTEST(quillet::printerLine(geometry, locale), "line");
}

void SheetLayoutTest::geometryFromOptions_data()
{
    // The alias is needed because the macro that reads this column would take the comma in
    // QMap<QString, QString> for the end of its first argument.
    QTest::addColumn<Options>("options");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<double>("cpi");
    QTest::addColumn<double>("lpi");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("usable");

    const QMarginsF own(18, 36, 18, 36);
    QTest::newRow("no options: the media's margins, 10 cpi, 6 lpi") << Options{} << own << 10.0 << 6.0 << true << true;
    QTest::newRow("page-top and page-left win over the media's")
        << Options{{QStringLiteral("page-top"), QStringLiteral("18")},
                   {QStringLiteral("page-left"), QStringLiteral("9")}}
        << QMarginsF(9, 18, 18, 36) << 10.0 << 6.0 << true << true;
    QTest::newRow("all four, and the pitch") << Options{{QStringLiteral("page-right"), QStringLiteral("10")},
                                                        {QStringLiteral("page-bottom"), QStringLiteral("72")},
                                                        {QStringLiteral("cpi"), QStringLiteral("12")},
                                                        {QStringLiteral("lpi"), QStringLiteral("8")}}
                                             << QMarginsF(18, 36, 10, 72) << 12.0 << 8.0 << true << true;
    // The margins are read as a whole number from the front of the text, stopping at the first
    // character that is no digit. "1e2" is therefore 1 here but 100 as a pitch, which is read as a
    // floating point number.
    QTest::newRow("margins in whole points, as the filter reads them: 50.9 is 50, 1e2 is 1, 30pt is 30")
        << Options{{QStringLiteral("page-top"), QStringLiteral("50.9")},
                   {QStringLiteral("page-bottom"), QStringLiteral("1e2")},
                   {QStringLiteral("page-left"), QStringLiteral("30pt")}}
        << QMarginsF(30, 50, 18, 1) << 10.0 << 6.0 << true << true;
    // The two oddities differ in what follows: neither 0 nor -5 is refused, so both remain usable
    // geometries, and the options not given keep the media's margins.
    QTest::newRow("a margin that is no number is 0, a negative one stays")
        << Options{{QStringLiteral("page-left"), QStringLiteral("abc")},
                   {QStringLiteral("page-top"), QStringLiteral("-5")}}
        << QMarginsF(0, -5, 18, 36) << 10.0 << 6.0 << true << true;
    QTest::newRow("a fractional pitch") << Options{{QStringLiteral("cpi"), QStringLiteral("12.5")},
                                                   {QStringLiteral("lpi"), QStringLiteral("6.5")}}
                                        << own << 12.5 << 6.5 << true << true;
    QTest::newRow("a pitch of no number prints nothing")
        << Options{{QStringLiteral("lpi"), QStringLiteral("abc")}} << own << 10.0 << 0.0 << true << false;
    QTest::newRow("wrap=false cuts long lines")
        << Options{{QStringLiteral("wrap"), QStringLiteral("false")}} << own << 10.0 << 6.0 << false << true;
    // 100 is the highest pitch that is still usable; the table of unusable numbers has 100.5 just
    // above it.
    QTest::newRow("cpi as atof reads it: 1e2 is 100, at most what a printer can do")
        << Options{{QStringLiteral("cpi"), QStringLiteral("1e2")}} << own << 100.0 << 6.0 << true << true;
    // The 25 digits would overflow an integer if their count were what mattered, but the value is
    // only 9.
    QTest::newRow("a margin of many leading zeros is its number")
        << Options{{QStringLiteral("page-left"), QStringLiteral("-0000000000000000000000009")}}
        << QMarginsF(-9, 36, 18, 36) << 10.0 << 6.0 << true << true;
    QTest::newRow("other options change nothing") << Options{{QStringLiteral("media"), QStringLiteral("A4")},
                                                             {QStringLiteral("sides"), QStringLiteral("one-sided")}}
                                                  << own << 10.0 << 6.0 << true << true;
}

void SheetLayoutTest::geometryFromOptions()
{
    QFETCH(Options, options);
    // The media comes in hundredths of a millimetre: 21590 is 215.9 mm, 8.5 in or 612 pt, and 635
    // is a quarter inch or 18 pt. The converted numbers have to give exactly Letter, or the
    // sheet's paper would be taken for another one.
    const MediaGeometry letter{{21590 * pointsPerHundredthMm, 27940 * pointsPerHundredthMm},
                               {635 * pointsPerHundredthMm, 1270 * pointsPerHundredthMm, 635 * pointsPerHundredthMm,
                                1270 * pointsPerHundredthMm}};
    const PrinterGeometry geometry = quillet::geometryFromOptions(QStringLiteral("Labels-PDF"), letter, options);
    QCOMPARE(geometry.printer, QStringLiteral("Labels-PDF"));
    QCOMPARE(geometry.paper, QSizeF(612, 792));
    QTEST(geometry.margins, "margins");
    QTEST(geometry.cpi, "cpi");
    QTEST(geometry.lpi, "lpi");
    QTEST(geometry.wrap, "wrap");
    QFETCH(bool, usable);
    // The numbers are kept even when they are unusable, which is why the row with a pitch of 0 can
    // still check them above.
    QCOMPARE(geometry.unknown.has_value(), !usable);
    // Without a paper the answer is NoPaper whatever the options say. The row with an unusable lpi
    // shows that the paper is judged before the pitch.
    QVERIFY(quillet::geometryFromOptions({}, {}, options).unknown == Unknown::NoPaper);
}

// Each number no printer can print with is a "Cannot tell" that names its
// setting, read from the options or given by hand to the layout, which
// checks it before counting cells with it.
void SheetLayoutTest::numbersNoPrinterCanPrintWith_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<Unknown>("unknown");
    QTest::addColumn<QString>("fitLine");

    const QSizeF letter(612, 792);
    // Builds a row on Letter with a single option, so the sentence can only blame that one
    // setting. `reason` leaves out the printer's name and the full stop, which are added here.
    const auto row = [&letter](const char* name, const char* option, const char* value, Unknown unknown,
                               const char* reason) {
        QTest::newRow(name) << Options{{QString::fromLatin1(option), QString::fromLatin1(value)}} << letter << unknown
                            << QStringLiteral("Cannot tell: labels ") + QString::fromUtf8(reason) + QLatin1Char('.');
    };
    row("cpi of 22 digits", "cpi", "1000000000000000000000", Unknown::UnusablePitch,
        "is set to print 1e+21 characters per inch (cpi), which no printer can");
    row("cpi=1e22, as atof reads it", "cpi", "1e22", Unknown::UnusablePitch,
        "is set to print 1e+22 characters per inch (cpi), which no printer can");
    row("cpi just above 100", "cpi", "100.5", Unknown::UnusablePitch,
        "is set to print 100.5 characters per inch (cpi), which no printer can");
    row("lpi infinite", "lpi", "inf", Unknown::UnusablePitch,
        "is set to print inf lines per inch (lpi), which no printer can");
    row("lpi too large for a double: infinite, as atof has it", "lpi", "1e999", Unknown::UnusablePitch,
        "is set to print inf lines per inch (lpi), which no printer can");
    // A NaN compares false with every bound, so a test for too small or too large lets it through
    // unless it is written to catch it.
    row("lpi not a number", "lpi", "nan", Unknown::UnusablePitch,
        "is set to print nan lines per inch (lpi), which no printer can");
    row("a pitch of 0 still prints nothing", "cpi", "0", Unknown::UnusablePitch,
        "is set to print 0 characters and 6 lines per inch, which prints nothing");
    row("a negative pitch of 22 digits prints nothing", "cpi", "-1e22", Unknown::UnusablePitch,
        "is set to print -1e+22 characters and 6 lines per inch, which prints nothing");
    row("page-left of 20 digits", "page-left", "99999999999999999999", Unknown::NoRoom,
        "is set to a left margin of 1e+20 pt (page-left), more than its paper is wide");
    // Negative margins are judged by their size: -792 reaches the length of the paper and is
    // refused, while -10 in fit_data is laid out and reported as lying beyond the edge.
    row("page-top a paper's length above it", "page-top", "-792", Unknown::NoRoom,
        "is set to a top margin of -792 pt (page-top), more than its paper is long");
    // A margin equal to the paper's side is refused as well, since it leaves nothing to print on.
    row("page-right the paper's width", "page-right", "612", Unknown::NoRoom,
        "is set to a right margin of 612 pt (page-right), more than its paper is wide");
    row("page-bottom past the paper", "page-bottom", "800", Unknown::NoRoom,
        "is set to a bottom margin of 800 pt (page-bottom), more than its paper is long");
    // A paper with a size that cannot be fed gets a sentence with its numbers, while a paper that
    // was not named at all gets different words, though both are NoPaper.
    QTest::newRow("a paper of no width") << Options{} << QSizeF(0, 792) << Unknown::NoPaper
                                         << QStringLiteral("Cannot tell: labels is set to a paper of 0 × 792 pt "
                                                           "(media), which no printer can feed.");
    QTest::newRow("a paper 11 m long") << Options{} << QSizeF(612, 31181) << Unknown::NoPaper
                                       << QStringLiteral("Cannot tell: labels is set to a paper of 612 × 31181 pt "
                                                         "(media), which no printer can feed.");
    QTest::newRow("no paper named") << Options{} << QSizeF() << Unknown::NoPaper
                                    << QStringLiteral("Cannot tell: labels does not say what paper it prints on.");
}

void SheetLayoutTest::numbersNoPrinterCanPrintWith()
{
    QFETCH(Options, options);
    QFETCH(QSizeF, paper);
    QFETCH(Unknown, unknown);
    QFETCH(QString, fitLine);
    const PrinterGeometry read =
        quillet::geometryFromOptions(QStringLiteral("labels"), {paper, {18, 36, 18, 36}}, options);
    QCOMPARE(read.unknown, std::optional(unknown));
    // The copy keeps the bad number but loses the findings made when it was read, so the layout
    // has to find the fault by itself. Both ways must end in the same verdict, the same setting to
    // blame and the same sentence.
    PrinterGeometry byHand = read;
    byHand.unknown.reset();
    byHand.outOfRange.reset();
    const QStringList page = labelPage(fullLabel(0, 3));
    for (const PrinterGeometry& geometry : {read, byHand}) {
        const SheetLayout layout = layOutOnSheet(page, geometry, Label());
        QCOMPARE(layout.fit.verdict, Fit::CannotTell);
        QCOMPARE(layout.fit.unknown, std::optional(unknown));
        QCOMPARE(layout.fit.outOfRange, read.outOfRange);
        QVERIFY(layout.characters.isEmpty());
        QCOMPARE(quillet::fitSentence(layout.fit, geometry), fitLine);
    }
}

// The printer's own offset moves what the filter sets, every cell alike; a
// move that takes the bottom line off the label makes it not fit.
void SheetLayoutTest::thePrintersOffsetMovesEveryCell()
{
    const QStringList page = labelPage(fullLabel(0, 3));
    // The text ends at 222 pt, 12 pt above the label's bottom edge. A move of 40 pt down takes it
    // to 262 pt, 28 pt past the edge, which the last check relies on.
    const PrinterGeometry filter = printer({18, 18, 18, 18});
    PrinterGeometry moved = filter;
    moved.offset = QPointF(5.5, -3.0);
    const SheetLayout asSet = layOutOnSheet(page, filter, Label());
    const SheetLayout onPaper = layOutOnSheet(page, moved, Label());
    // The offset comes after the filter has set the text, so it must not change how many cells fit
    // between the margins: the same characters come out in the same order and can be compared one
    // by one.
    QCOMPARE(onPaper.characters.size(), asSet.characters.size());
    for (qsizetype i = 0; i < asSet.characters.size(); ++i) {
        // Each position is checked, since one left unmoved would set the drawing and the verdict
        // at odds: the preview can draw a cell while the fit is judged on the ink.
        QCOMPARE(onPaper.characters.at(i).cell, asSet.characters.at(i).cell.translated(5.5, -3.0));
        QCOMPARE(onPaper.characters.at(i).glyph, asSet.characters.at(i).glyph.translated(5.5, -3.0));
        QCOMPARE(onPaper.characters.at(i).ink, asSet.characters.at(i).ink.translated(5.5, -3.0));
        QCOMPARE(onPaper.characters.at(i).baseline, asSet.characters.at(i).baseline - 3.0);
    }
    QCOMPARE(asSet.fit.verdict, Fit::Fits);
    moved.offset = QPointF(0.0, 40.0);
    const SheetLayout low = layOutOnSheet(page, moved, Label());
    QCOMPARE(low.fit.verdict, Fit::DoesNotFit);
    QCOMPARE(low.fit.overflow, Overflow::Below);
}

// Runs the tests under a QCoreApplication, so they need no display. The class with Q_OBJECT stands
// in a source file and not in a header, so moc's output is included after it.
QTEST_GUILESS_MAIN(SheetLayoutTest)
#include "tst_sheetlayout.moc"
