// SPDX-License-Identifier: GPL-3.0-or-later
// The alignment page: a corner mark at each label's first and last character
// cell and the label's name in its middle, as plain text, and in each label
// where its top-left mark should sit, for the printer it is printed on; and,
// with the sheet model, each mark inside its label at the cell a label's text
// starts or ends in, once the printer is lined up.

#include "printing/labelpage.h"
#include "sheet/alignmentpage.h"
#include "sheet/distance.h"
#include "sheet/labels.h"
#include "sheet/sheetlayout.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"

#include <QTest>
#include <algorithm>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Where the page marks each label, written out, in the position buttons'
// order: the first mark's line and cell, the last mark's, and the name's line
// and first cell (centred in the label's 25 cells, a half cell rounding to
// even as a label's name does).
struct ExpectedMarks {
    int firstLine;
    int firstCell;
    int lastLine;
    int lastCell;
    int nameLine;
    int nameCell;
};

constexpr std::array<ExpectedMarks, 9> expectedMarks{{
    {5, 0, 16, 24, 11, 8},    // TOP LEFT: 8.5 rounds to 8
    {23, 0, 34, 24, 29, 7},   // MIDDLE LEFT
    {41, 0, 52, 24, 47, 7},   // BOTTOM LEFT
    {5, 27, 16, 51, 11, 34},  // TOP CENTER: 34.5 rounds to 34
    {23, 27, 34, 51, 29, 33}, // MIDDLE CENTER
    {41, 27, 52, 51, 47, 33}, // BOTTOM CENTER
    {5, 55, 16, 79, 11, 63},  // TOP RIGHT
    {23, 55, 34, 79, 29, 62}, // MIDDLE RIGHT: 61.5 rounds to 62
    {41, 55, 52, 79, 47, 62}, // BOTTOM RIGHT
}};

QChar at(const QStringList& page, int line, int cell)
{
    const QString& text = page.at(line);
    return cell >= 0 && cell < text.size() ? text.at(cell) : QLatin1Char(' ');
}

// The character of `layout` printed from `line` and `cell` of the page.
const PlacedCharacter* placedAt(const SheetLayout& layout, int line, int cell)
{
    const auto found = std::find_if(layout.characters.cbegin(), layout.characters.cend(),
                                    [&](const PlacedCharacter& c) { return c.line == line && c.column == cell; });
    return found == layout.characters.cend() ? nullptr : &*found;
}

PrinterGeometry letterWithMargins(double left, double top, QPointF offset = {})
{
    PrinterGeometry geometry;
    geometry.printer = QStringLiteral("Labels-PDF");
    geometry.margins = QMarginsF(left, top, 18, 36);
    geometry.offset = offset;
    return geometry;
}

// A page of marks and names only: the print server did not say where the
// text lands.
const PrinterGeometry notKnown = PrinterGeometry::unknownBecause(Unknown::NoServer);

// A label filled to its first and last cells at the position button `index`.
QStringList fullLabelPage(int index)
{
    LabelJob job;
    job.column = expectedPosition(index).column;
    job.line = expectedPosition(index).line;
    job.diskName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"); // the label's 25 cells
    for (int i = 0; i < printLines; ++i) {
        job.entries.at(static_cast<std::size_t>(i)) = QStringLiteral("ENTRY%1").arg(i);
        job.comments.at(static_cast<std::size_t>(i)) = QStringLiteral("A COMMENT OF 15");
    }
    return labelPage(job);
}

class RecordingPrinter final : public Printer {
public:
    void setDestination(const QString& /*destination*/) override {}
    PrintOutcome print(const QString& jobTitle, const QByteArray& jobDocument) override
    {
        title = jobTitle;
        document = jobDocument;
        ++jobs;
        return {PrintOutcome::Status::Printed, 7, QStringLiteral("Labels-PDF"), {}, {}};
    }
    QString title;
    QByteArray document;
    int jobs = 0;
};

} // namespace

Q_DECLARE_METATYPE(PrinterGeometry)

class AlignmentPageTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void marksEachLabelsCorners_data();
    void marksEachLabelsCorners();
    void holdsNothingElse();
    void saysWhereEachTopLeftMarkSits_data();
    void saysWhereEachTopLeftMarkSits();
    void everyLineKeepsInsideItsLabels();
    void printedAsOneJobLikeALabel();
    void marksLandInTheirLabelsOnceLinedUp_data();
    void marksLandInTheirLabelsOnceLinedUp();
};

void AlignmentPageTest::marksEachLabelsCorners_data()
{
    QTest::addColumn<int>("index");
    for (int index = 0; index < 9; ++index) {
        QTest::addRow("%s", expectedPosition(index).question) << index;
    }
}

void AlignmentPageTest::marksEachLabelsCorners()
{
    QFETCH(int, index);
    const ExpectedMarks& marks = expectedMarks.at(static_cast<std::size_t>(index));
    const QStringList page = alignmentPage(letterWithMargins(18, 18));

    // The first cell's corner opens right and down, the last's left and up.
    QCOMPARE(at(page, marks.firstLine, marks.firstCell), QLatin1Char('+'));
    QCOMPARE(at(page, marks.firstLine, marks.firstCell + 1), QLatin1Char('-'));
    QCOMPARE(at(page, marks.firstLine, marks.firstCell + 2), QLatin1Char('-'));
    QCOMPARE(at(page, marks.firstLine + 1, marks.firstCell), QLatin1Char('|'));
    QCOMPARE(at(page, marks.firstLine, marks.firstCell - 1), QLatin1Char(' '));
    QCOMPARE(at(page, marks.lastLine, marks.lastCell), QLatin1Char('+'));
    QCOMPARE(at(page, marks.lastLine, marks.lastCell - 1), QLatin1Char('-'));
    QCOMPARE(at(page, marks.lastLine, marks.lastCell - 2), QLatin1Char('-'));
    QCOMPARE(at(page, marks.lastLine - 1, marks.lastCell), QLatin1Char('|'));
    QCOMPARE(at(page, marks.lastLine, marks.lastCell + 1), QLatin1Char(' '));

    const QString name = QString::fromLatin1(expectedPosition(index).question);
    QCOMPARE(page.at(marks.nameLine).mid(marks.nameCell, name.size()), name);
    QCOMPARE(at(page, marks.nameLine, marks.nameCell - 1), QLatin1Char(' '));
    QCOMPARE(at(page, marks.nameLine, marks.nameCell + static_cast<int>(name.size())), QLatin1Char(' '));
}

void AlignmentPageTest::holdsNothingElse()
{
    const QStringList page = alignmentPage(notKnown);
    QCOMPARE(page.size(), 53); // the bottom labels' line 39 + 14, as their label pages
    qsizetype printed = 0;
    for (const QString& line : page) {
        QVERIFY2(!line.endsWith(QLatin1Char(' ')), qPrintable(line));
        QVERIFY(line.size() <= 80); // on one line of the printer at 10 cpi and 0.25 in margins
        printed += line.size() - line.count(QLatin1Char(' '));
    }
    qsizetype expected = 0;
    for (const ExpectedPosition& position : expectedPositions) {
        expected += 2 * 4 + static_cast<qsizetype>(qstrlen(position.question)) - 1; // names hold one space
    }
    QCOMPARE(printed, expected);
}

void AlignmentPageTest::saysWhereEachTopLeftMarkSits_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<int>("index");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("across");
    QTest::addColumn<QString>("down");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The run command's printer: 18 pt left and top. The top left cell starts
    // 9 pt right of its label and the + crosses half a 7.2 pt cell in, 12.6
    // pt; 42 pt down and 0.546 of a 12 pt line, 48.55 pt. The centre column's
    // cells start 5.4 pt from their labels, the right one's 9 pt.
    const PrinterGeometry run = letterWithMargins(18, 18);
    QTest::newRow("TOP LEFT: 4.4 mm right, 17.1 mm down")
        << run << 0 << english << QStringLiteral("4.4 mm right and") << QStringLiteral("17.1 mm down from");
    QTest::newRow("MIDDLE CENTER: 3.2 mm right")
        << run << 4 << english << QStringLiteral("3.2 mm right and") << QStringLiteral("17.1 mm down from");
    QTest::newRow("BOTTOM RIGHT: 4.4 mm right")
        << run << 8 << english << QStringLiteral("4.4 mm right and") << QStringLiteral("17.1 mm down from");
    QTest::newRow("in German decimals") << run << 0 << QLocale(QLocale::German, QLocale::Germany)
                                        << QStringLiteral("4,4 mm right and") << QStringLiteral("17,1 mm down from");
    // An offset of 15.6 pt left and 60.55 pt up puts the mark 3 pt left of
    // the corner and 12 pt above it.
    QTest::newRow("an offset in force: left and up, in words")
        << letterWithMargins(18, 18, {-15.6, -60.552}) << 0 << english << QStringLiteral("1.1 mm left and")
        << QStringLiteral("4.2 mm up from");
}

void AlignmentPageTest::saysWhereEachTopLeftMarkSits()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(int, index);
    QFETCH(QLocale, locale);
    QFETCH(QString, across);
    QFETCH(QString, down);
    const QStringList page = alignmentPage(geometry, locale);
    const ExpectedPosition& position = expectedPosition(index);
    const auto words = [&](int below) { return page.at(position.line + below).mid(position.column + 2, 23).trimmed(); };
    QCOMPARE(words(4), QStringLiteral("The + above should sit"));
    QCOMPARE(words(5), across);
    QCOMPARE(words(6), down);
    QCOMPARE(words(7), QStringLiteral("the corner of the label"));
    QCOMPARE(at(page, position.line + 4, position.column + 1), QLatin1Char(' '));

    // The words name the distance the model gives.
    const std::optional<QPointF> mark = markFromCorner(geometry, Label::ofButton(index).value());
    QVERIFY(mark.has_value());
    QCOMPARE(rightward(mark->x(), locale) + QStringLiteral(" and"), across);
    QVERIFY(!markFromCorner(notKnown, Label::ofButton(index).value()).has_value());
}

void AlignmentPageTest::everyLineKeepsInsideItsLabels()
{
    // Nothing but the marks, names and words, each inside its label's 25
    // cells: nothing between the labels, nothing past the last.
    for (const PrinterGeometry& geometry : {letterWithMargins(18, 18), letterWithMargins(18, 36, {-40, -100})}) {
        const QStringList page = alignmentPage(geometry, QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(page.size(), 53);
        for (int line = 0; line < page.size(); ++line) {
            const QString& text = page.at(line);
            QVERIFY2(!text.endsWith(QLatin1Char(' ')), qPrintable(text));
            for (int cell = 0; cell < text.size(); ++cell) {
                if (text.at(cell) == QLatin1Char(' ')) {
                    continue;
                }
                const bool inLabel =
                    std::any_of(expectedPositions.cbegin(), expectedPositions.cend(), [&](const ExpectedPosition& p) {
                        return cell >= p.column && cell < p.column + 25 && line >= p.line + 2 && line <= p.line + 13;
                    });
                QVERIFY2(inLabel, qPrintable(QStringLiteral("line %1 cell %2: %3").arg(line).arg(cell).arg(text)));
            }
        }
    }
}

void AlignmentPageTest::printedAsOneJobLikeALabel()
{
    RecordingPrinter printer;
    const PrinterGeometry geometry = letterWithMargins(18, 18);
    const PrintOutcome outcome = printAlignmentPage(printer, geometry);
    QCOMPARE(printer.jobs, 1);
    QCOMPARE(printer.title, QStringLiteral("Quillet alignment page"));
    QCOMPARE(printer.document, labelDocument(alignmentPage(geometry)));
    QVERIFY(printer.document.endsWith("--+\n"));
    QCOMPARE(outcome.jobId, 7);
}

void AlignmentPageTest::marksLandInTheirLabelsOnceLinedUp_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("top");
    QTest::addColumn<double>("lastMarkBelow"); // points the last mark's cell reaches below its label
    for (int index = 0; index < 9; ++index) {
        QTest::addRow("%s, top margin 18: lined up", expectedPosition(index).question) << index << 18 << 0.0;
    }
    // The printer's own 0.5 in: every line 18 pt low, the last 6 pt below its label.
    QTest::addRow("TOP LEFT, top margin 36: the marks sit low") << 0 << 36 << 6.0;
    QTest::addRow("BOTTOM RIGHT, top margin 36: the marks sit low") << 8 << 36 << 6.0;
}

void AlignmentPageTest::marksLandInTheirLabelsOnceLinedUp()
{
    QFETCH(int, index);
    QFETCH(int, top);
    QFETCH(double, lastMarkBelow);
    const ExpectedMarks& marks = expectedMarks.at(static_cast<std::size_t>(index));
    const PrinterGeometry geometry = letterWithMargins(18, top);
    const QRectF label = diskSheetLetter.labelBox(Label::ofButton(index).value());

    // The model judges one label at a time; the page's cells are the same
    // whichever it is asked about, so each mark is checked against its own.
    const SheetLayout layout = layOutOnSheet(alignmentPage(geometry), geometry, *Label::fromIndex(0));
    QVERIFY(std::all_of(layout.characters.cbegin(), layout.characters.cend(),
                        [](const PlacedCharacter& c) { return c.offPaper == OffPaper::No && c.page == 0; }));
    const PlacedCharacter* first = placedAt(layout, marks.firstLine, marks.firstCell);
    const PlacedCharacter* last = placedAt(layout, marks.lastLine, marks.lastCell);
    QVERIFY(first != nullptr && last != nullptr);

    // The same cells as a full label's first and last characters.
    const SheetLayout labelLayout = layOutOnSheet(fullLabelPage(index), geometry, Label::ofButton(index).value());
    const PlacedCharacter* labelFirst = placedAt(labelLayout, marks.firstLine, marks.firstCell);
    const PlacedCharacter* labelLast = placedAt(labelLayout, marks.lastLine, marks.lastCell);
    QVERIFY(labelFirst != nullptr && labelLast != nullptr);
    QCOMPARE(labelFirst->character, QLatin1Char('A'));
    QCOMPARE(labelLast->character, QLatin1Char('5'));
    QCOMPARE(first->cell, labelFirst->cell);
    QCOMPARE(last->cell, labelLast->cell);

    QVERIFY(label.contains(first->cell));
    QCOMPARE(std::max(0.0, last->cell.bottom() - label.bottom()), lastMarkBelow);
    if (lastMarkBelow == 0.0) {
        QVERIFY(label.contains(last->cell));
        const qsizetype nameLength = qstrlen(expectedPosition(index).question);
        for (int cell = marks.nameCell; cell < marks.nameCell + nameLength; ++cell) {
            const PlacedCharacter* letter = placedAt(layout, marks.nameLine, cell);
            QVERIFY(letter != nullptr && label.contains(letter->cell));
        }
    }
}

QTEST_GUILESS_MAIN(AlignmentPageTest)
#include "tst_alignmentpage.moc"
