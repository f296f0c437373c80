// SPDX-License-Identifier: GPL-3.0-or-later
// The alignment page and lining up through the real text filter: printed as
// the program prints (CupsPrinter, to the default printer of a private print
// server, a queue making PDFs). Every glyph of the page must be where the
// sheet model puts it, within half a point, and so inside its label once
// lined up. A real printer puts the page where the filter sets it plus an
// offset of its own, which a PDF has not: the tests simulate one by shifting
// what the PDF shows by it. Then where each page says its mark sits must be
// where the "+" is drawn (found in the rendered ink); what a user measures
// there, entered in the line-up plan, must give margins that put a full
// label's every glyph inside its label in all nine places; and where the
// Preview says a label runs over, it must run over by that much.

#include "platform/cupsprinter.h"
#include "platform/cupsprinterinfo.h"
#include "printing/printcommand.h"
#include "sheet/alignmentpage.h"
#include "sheet/distance.h"
#include "sheet/labels.h"
#include "sheet/lineupplan.h"
#include "sheet/sheetlayout.h"
#include "sheet/sheetscene.h"
#include "tests/cups/privatecups.h"
#include "tests/support/fulllabel.h"
#include "tests/support/receivedink.h"
#include "tests/support/renderedink.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"

#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString queue = QStringLiteral("align-pdf");
// A printer with a borderless Letter (tests/cups/papers.ppd.in), which the
// user's own media option asks for.
const QString borderlessQueue = QStringLiteral("align-borderless");
constexpr double half = 0.5;

bool near(const QRectF& a, const QRectF& b)
{
    return std::abs(a.left() - b.left()) <= half && std::abs(a.top() - b.top()) <= half
           && std::abs(a.right() - b.right()) <= half && std::abs(a.bottom() - b.bottom()) <= half;
}

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// The filter skips a line's leading spaces and draws every later one, so a
// PDF reader finds one word a printed line. Its text has one character a
// glyph, though not the characters printed (the font has no character map),
// and the glyphs stand one advance apart: glyph k of a word of n spans
// 1/n of its width, k/n of the way along.
struct RealGlyph {
    QRectF box;
    QChar code; // the same for the same character printed
};

QList<RealGlyph> glyphsOf(const PrintedWord& word)
{
    QList<RealGlyph> glyphs;
    const auto count = static_cast<double>(word.text.size());
    const double advance = word.box.width() / count;
    for (qsizetype k = 0; k < word.text.size(); ++k) {
        glyphs.append(
            {QRectF(word.box.left() + static_cast<double>(k) * advance, word.box.top(), advance, word.box.height()),
             word.text.at(k)});
    }
    return glyphs;
}

// The model's glyphs as a reader of the PDF finds them, line by line: from
// each line's first character that is not a space to its end.
QList<QList<const PlacedCharacter*>> modelWords(const SheetLayout& layout)
{
    QList<QList<const PlacedCharacter*>> words;
    int line = -1;
    for (const PlacedCharacter& c : layout.characters) {
        if (c.line != line) {
            line = c.line;
            words.append(QList<const PlacedCharacter*>());
        }
        if (!words.last().isEmpty() || c.character != QLatin1Char(' ')) {
            words.last().append(&c);
        }
    }
    words.removeIf([](const QList<const PlacedCharacter*>& word) { return word.isEmpty(); });
    return words;
}

// Where the strokes of the "+" drawn in `area` (points of the PDF's page)
// cross, as testing::crossIn() finds them, the area rendered at 720 dpi.
// None, with `error` set, when it cannot be rendered or holds no ink.
std::optional<QPointF> crossIn(const QString& pdf, const QRectF& area, QString& error)
{
    constexpr int perPoint = 10;
    const RenderedArea rendered = renderedArea(pdf, area, perPoint);
    if (rendered.image.isNull()) {
        error = rendered.error;
        return std::nullopt;
    }
    // The rendering is of the area alone: its pixels start at `origin`.
    const QPointF origin = QPointF(rendered.origin) / perPoint;
    const std::optional<QPointF> cross =
        testing::crossIn({rendered.image, static_cast<double>(perPoint)}, area.translated(-origin));
    if (!cross) {
        error = QStringLiteral("no ink in ") + describe(area);
        return std::nullopt;
    }
    return *cross + origin;
}

// A distance as the page words it ("4.4 mm right and", "2.0 mm up from"),
// in points right or down; none when the words are not so.
std::optional<double> wordedDistance(const QString& words)
{
    static const QRegularExpression worded(QStringLiteral(R"(^([\d.,]+) mm (right|left|down|up) (and|from)$)"));
    const QRegularExpressionMatch found = worded.match(words.trimmed());
    const DecimalReading number = readDecimal(found.captured(1), QLocale::c());
    if (!found.hasMatch() || number.status != DecimalReading::Status::Number) {
        return std::nullopt;
    }
    const bool back = found.captured(2) == QLatin1String("left") || found.captured(2) == QLatin1String("up");
    return (back ? -number.value : number.value) * pointsPerMillimetre;
}

} // namespace

Q_DECLARE_METATYPE(Overflow)

class AlignmentPdfTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { failOnStrayWarnings(); }
    void marksLandWhereTheModelSays_data();
    void marksLandWhereTheModelSays();
    void pageSaysWhereTheShiftedMarkIs_data();
    void pageSaysWhereTheShiftedMarkIs();
    void measuredOffsetLinesUpAllNine_data();
    void measuredOffsetLinesUpAllNine();
    void statedOvershootIsTheShiftedPdfs_data();
    void statedOvershootIsTheShiftedPdfs();

private:
    // The printer's geometry as the program reads it, after setting the
    // user's page offsets (none: the printer's own margins).
    PrinterGeometry geometryWith(std::optional<int> left, std::optional<int> top, std::optional<int> right);
    // Prints through CupsPrinter as the program does; the PDF's path, empty
    // when the job failed (the test has failed then).
    QString printed(const PrintOutcome& outcome);
    // The top left "+" of `label` on the alignment page printed with
    // `geometry`, where its strokes cross on the PDF.
    std::optional<QPointF> markOnPdf(const QString& pdf, const PrinterGeometry& geometry, Label label);

    PrivateCups cups;
};

void AlignmentPdfTest::initTestCase()
{
    QUILLET_START_PRIVATE_CUPS(cups, .pdfQueues = {queue}, .defaultQueue = queue, .needs = Need::PdfReader);
    QVERIFY2(cups.addPdfQueueOn(borderlessQueue, QStringLiteral("Letter")), qPrintable(cups.error()));
    QVERIFY2(cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-p"), borderlessQueue, QStringLiteral("-o"),
                                                        QStringLiteral("media=Letter.Borderless")}),
             qPrintable(cups.error()));
}

void AlignmentPdfTest::marksLandWhereTheModelSays_data()
{
    QTest::addColumn<std::optional<int>>("top");
    QTest::addColumn<bool>("linedUp");
    // The queue's own margins are 0.25 in left and 0.5 in top.
    QTest::addRow("the printer's own margins: the last marks sit below their labels") << std::optional<int>() << false;
    QTest::addRow("page-top 18: every mark inside its label") << std::optional<int>(18) << true;
}

void AlignmentPdfTest::marksLandWhereTheModelSays()
{
    QFETCH(std::optional<int>, top);
    QFETCH(bool, linedUp);

    // The offsets set, and the geometry read, as the program does.
    CupsPrinterInfo info;
    QCOMPARE(info.setPageOffsets(queue, std::nullopt, top, std::nullopt).status, OptionsOutcome::Status::Saved);
    const PrinterGeometry geometry = info.geometry();
    QVERIFY(!geometry.unknown);
    QCOMPARE(geometry.margins.top(), top.value_or(36));

    CupsPrinter printer;
    const PrintOutcome outcome = printAlignmentPage(printer, geometry);
    QVERIFY2(outcome.accepted(), qPrintable(printMessage(outcome)));
    QVERIFY2(cups.waitForJobFile(outcome.jobId, QStringLiteral("pdf"), jobWait), qPrintable(cups.error()));
    const PrintedPdf pdf = printedWords(cups.jobFile(outcome.jobId, QStringLiteral("pdf")));
    QVERIFY2(pdf.read, qPrintable(pdf.error));
    QCOMPARE(pdf.pages, 1);

    // Word by word, glyph by glyph: each where the model puts it, and the
    // same character printed wherever the page has the same one.
    const SheetLayout layout = layOutOnSheet(alignmentPage(geometry), geometry, *Label::fromIndex(0));
    const QList<QList<const PlacedCharacter*>> model = modelWords(layout);
    QCOMPARE(pdf.words.size(), model.size());
    QHash<QChar, QChar> codeOf;
    QHash<QChar, QChar> characterOf;
    QHash<QPair<int, int>, QRectF> realGlyphAt; // by the page's line and cell
    for (qsizetype w = 0; w < model.size(); ++w) {
        const QList<RealGlyph> real = glyphsOf(pdf.words.at(w));
        const QList<const PlacedCharacter*>& expected = model.at(w);
        QCOMPARE(real.size(), expected.size());
        for (qsizetype k = 0; k < real.size(); ++k) {
            const PlacedCharacter& placed = *expected.at(k);
            QVERIFY2(near(real.at(k).box, placed.glyph),
                     qPrintable(QStringLiteral("line %1 cell %2: the PDF has %3, the model %4")
                                    .arg(placed.line)
                                    .arg(placed.column)
                                    .arg(describe(real.at(k).box), describe(placed.glyph))));
            const QChar code = real.at(k).code;
            QCOMPARE(codeOf.value(placed.character, code), code);
            QCOMPARE(characterOf.value(code, placed.character), placed.character);
            codeOf.insert(placed.character, code);
            characterOf.insert(code, placed.character);
            realGlyphAt.insert({placed.line, placed.column}, real.at(k).box);
        }
    }

    // The corners of each label, as the PDF has them, against the label.
    for (int index = 0; index < 9; ++index) {
        const ExpectedPosition& position = expectedPosition(index);
        const QRectF label = diskSheetLetter.labelBox(Label::ofButton(index).value());
        const QRectF first = realGlyphAt.value({position.line + 2, position.column});
        const QRectF last = realGlyphAt.value({position.line + 13, position.column + 24});
        QVERIFY2(!first.isEmpty() && !last.isEmpty(), position.question);
        QVERIFY2(label.contains(first), position.question);
        // A glyph box reaches 0.84 pt below its cell (the font's descent),
        // which is still 5 pt inside a lined-up label.
        QVERIFY2(label.contains(last) == linedUp,
                 qPrintable(QStringLiteral("%1: last mark %2, label %3")
                                .arg(QLatin1String(position.question), describe(last), describe(label))));
    }
}

PrinterGeometry AlignmentPdfTest::geometryWith(std::optional<int> left, std::optional<int> top,
                                               std::optional<int> right)
{
    CupsPrinterInfo info;
    if (info.setPageOffsets(queue, left, top, right).status != OptionsOutcome::Status::Saved) {
        qWarning("the page offsets could not be set");
    }
    return info.geometry();
}

QString AlignmentPdfTest::printed(const PrintOutcome& outcome)
{
    if (!outcome.accepted()) {
        qWarning("%s", qPrintable(printMessage(outcome)));
        return {};
    }
    if (!cups.waitForJobFile(outcome.jobId, QStringLiteral("pdf"), jobWait)) {
        qWarning("%s", qPrintable(cups.error()));
        return {};
    }
    return cups.jobFile(outcome.jobId, QStringLiteral("pdf"));
}

std::optional<QPointF> AlignmentPdfTest::markOnPdf(const QString& pdf, const PrinterGeometry& geometry, Label label)
{
    // The filter prints a line as one word, blanks and all, one advance a
    // glyph: the glyph in the mark's cell, as the sheet model finds the
    // cell (checked against the PDF by marksLandWhereTheModelSays), framed
    // by the real word's top and bottom. The "+" is then found in its ink.
    PrinterGeometry unmoved = geometry;
    unmoved.offset = {};
    const SheetLayout layout = layOutOnSheet(alignmentPage(unmoved), unmoved, label);
    const auto mark = std::find_if(layout.characters.cbegin(), layout.characters.cend(), [&](const PlacedCharacter& c) {
        return c.line == label.pageLine() + alignmentFirstLine && c.column == label.pageColumn();
    });
    const PrintedPdf words = printedWords(pdf);
    for (const PrintedWord& word : words.words) {
        if (mark == layout.characters.cend() || std::abs(word.box.top() - mark->glyph.top()) > half
            || word.box.left() > mark->cell.left() + half || word.box.right() < mark->cell.right() - half) {
            continue;
        }
        const double advance = word.box.width() / static_cast<double>(word.text.size());
        const double left = word.box.left() + std::round((mark->cell.left() - word.box.left()) / advance) * advance;
        QString error;
        const std::optional<QPointF> cross =
            crossIn(pdf, QRectF(left, word.box.top() - 2.0, advance, word.box.height() + 2.0), error);
        if (!cross) {
            qWarning("%s", qPrintable(error));
        }
        return cross;
    }
    qWarning("no mark of the %s label found", qPrintable(label.questionName()));
    return std::nullopt;
}

void AlignmentPdfTest::pageSaysWhereTheShiftedMarkIs_data()
{
    // Two offsets the tests simulate, one right and up, one left and down.
    QTest::addColumn<QPointF>("offsetMm");
    QTest::addColumn<bool>("borderless");
    QTest::newRow("2.5 mm right, 4 mm up") << QPointF(2.5, -4.0) << false;
    QTest::newRow("1.5 mm left, 3 mm down") << QPointF(-1.5, 3.0) << false;
    // The filter prints to every edge: the marks 0.25 in further left and
    // 0.5 in higher than on the printer's usual Letter.
    QTest::newRow("borderless Letter, no offset") << QPointF() << true;
}

// With the printer's offset in force, each label's words say where its mark
// lands: where the PDF draws it, moved by that offset.
void AlignmentPdfTest::pageSaysWhereTheShiftedMarkIs()
{
    QFETCH(QPointF, offsetMm);
    QFETCH(bool, borderless);
    const QPointF offset = offsetMm * pointsPerMillimetre;
    CupsPrinterInfo info;
    CupsPrinter printer;
    if (borderless) {
        info.setDestination(borderlessQueue);
        printer.setDestination(borderlessQueue);
    }
    PrinterGeometry geometry = info.geometry();
    QVERIFY(!geometry.unknown);
    QCOMPARE(geometry.borderless, borderless);
    QCOMPARE(geometry.margins == QMarginsF(), borderless);
    geometry.offset = offset;
    const QString pdf = printed(printAlignmentPage(printer, geometry));
    QVERIFY(!pdf.isEmpty());
    const QStringList page = alignmentPage(geometry);
    for (const Label label : Label::all()) {
        const std::optional<QPointF> drawn = markOnPdf(pdf, geometry, label);
        QVERIFY(drawn.has_value());
        const QPointF onPaper = *drawn + offset - diskSheetLetter.labelBox(label).topLeft();
        const QPointF model = markFromCorner(geometry, label).value();
        QVERIFY2(std::abs(onPaper.x() - model.x()) < 0.1 * pointsPerMillimetre
                     && std::abs(onPaper.y() - model.y()) < 0.1 * pointsPerMillimetre,
                 qPrintable(QStringLiteral("%1: drawn at %2, %3 pt from the corner, the model says %4, %5")
                                .arg(label.questionName())
                                .arg(onPaper.x())
                                .arg(onPaper.y())
                                .arg(model.x())
                                .arg(model.y())));
        const int column = label.pageColumn() + alignmentWordsCell;
        const int line = label.pageLine() + alignmentWordsLine;
        const std::optional<double> right = wordedDistance(page.at(line + 1).mid(column, 23));
        const std::optional<double> down = wordedDistance(page.at(line + 2).mid(column, 23));
        QVERIFY2(right && down, qPrintable(page.at(line + 1) + page.at(line + 2)));
        // Worded to a tenth of a millimetre: half of that either way, and as
        // much again for finding the ink's middle in a rendering of tenths
        // of a point.
        QVERIFY2(std::abs(*right - onPaper.x()) < 0.1 * pointsPerMillimetre
                     && std::abs(*down - onPaper.y()) < 0.1 * pointsPerMillimetre,
                 qPrintable(QStringLiteral("%1: the page says %2, %3 pt, the mark is at %4, %5")
                                .arg(label.questionName())
                                .arg(*right)
                                .arg(*down)
                                .arg(onPaper.x())
                                .arg(onPaper.y())));
    }
}

void AlignmentPdfTest::measuredOffsetLinesUpAllNine_data()
{
    QTest::addColumn<QPointF>("offsetMm");
    QTest::addColumn<std::optional<int>>("top"); // the page-top and page-left in force before
    QTest::addColumn<std::optional<int>>("left");
    QTest::newRow("2.5 mm right, 4 mm up, from the printer's own margins")
        << QPointF(2.5, -4.0) << std::optional<int>() << std::optional<int>();
    QTest::newRow("1.5 mm left, 3 mm down, from the printer's own margins")
        << QPointF(-1.5, 3.0) << std::optional<int>() << std::optional<int>();
    // As the run command's printer is set up: page-top and page-left 18.
    QTest::newRow("3 mm right, 2 mm down, from the run command's margins")
        << QPointF(3.0, 2.0) << std::optional<int>(18) << std::optional<int>(18);
}

// A printer never lined up, whose own offset Quillet does not know: what the
// user measures on the top left label (the PDF's mark moved by the offset,
// read to a tenth of a millimetre), entered as Line Up enters it, gives
// margins after which a full label lies inside its label in all nine
// places, every glyph of the PDF moved by the offset; and the Preview says
// it fits.
void AlignmentPdfTest::measuredOffsetLinesUpAllNine()
{
    QFETCH(QPointF, offsetMm);
    QFETCH(std::optional<int>, top);
    QFETCH(std::optional<int>, left);
    const QPointF offset = offsetMm * pointsPerMillimetre;
    const PrinterGeometry before = geometryWith(left, top, std::nullopt);
    CupsPrinter printer;
    const QString page = printed(printAlignmentPage(printer, before));
    QVERIFY(!page.isEmpty());
    const Label topLeft;
    const std::optional<QPointF> drawn = markOnPdf(page, before, topLeft);
    QVERIFY(drawn.has_value());
    const QPointF measured = (*drawn + offset - diskSheetLetter.labelBox(topLeft).topLeft()) / pointsPerMillimetre;
    const LineUpPlan plan =
        planLineUp(before, {topLeft, std::round(measured.x() * 10.0) / 10.0, std::round(measured.y() * 10.0) / 10.0});
    QVERIFY2(!plan.refused, qPrintable(planRefusal(before, plan, QLocale::c())));
    QVERIFY(std::abs(plan.offset.x() - offset.x()) < 0.1 * pointsPerMillimetre);
    QVERIFY(std::abs(plan.offset.y() - offset.y()) < 0.1 * pointsPerMillimetre);

    // Saved as Line Up saves them, and read back as the Preview reads them.
    PrinterGeometry after = geometryWith(plan.margins.left, plan.margins.top, plan.margins.right);
    QCOMPARE(after.margins.left(), plan.margins.left);
    QCOMPARE(after.margins.top(), plan.margins.top);
    after.offset = plan.offset;
    for (const Label label : Label::all()) {
        const LabelJob job = fullLabel(label.pageColumn(), label.pageLine());
        const QString pdf = printed(printLabel(printer, job));
        QVERIFY(!pdf.isEmpty());
        const PrintedPdf words = printedWords(pdf);
        QVERIFY2(words.read, qPrintable(words.error));
        QCOMPARE(words.pages, 1);
        QCOMPARE(words.words.size(), 11); // the name and ten entries
        const QRectF box = diskSheetLetter.labelBox(label);
        for (const PrintedWord& word : words.words) {
            const QRectF onPaper = word.box.translated(offset);
            QVERIFY2(
                box.contains(onPaper),
                qPrintable(
                    QStringLiteral("%1: %2 outside %3").arg(label.questionName(), describe(onPaper), describe(box))));
        }
        const SheetScene scene = sheetScene(labelPage(job), after, label, SheetState());
        QVERIFY2(fitText(scene).startsWith(QStringLiteral("Fits:")), qPrintable(fitText(scene)));
    }
}

void AlignmentPdfTest::statedOvershootIsTheShiftedPdfs_data()
{
    QTest::addColumn<QPointF>("offsetMm");
    QTest::addColumn<std::optional<int>>("left");
    QTest::addColumn<std::optional<int>>("right");
    QTest::addColumn<int>("index"); // reading order
    QTest::addColumn<Overflow>("overflow");
    // The printer's own 0.5 in top margin, 3 mm lower still: the bottom
    // labels' last line 14.5 pt below them.
    QTest::newRow("1.5 mm left, 3 mm down: the bottom centre label's last line below it")
        << QPointF(-1.5, 3.0) << std::optional<int>() << std::optional<int>() << 7 << Overflow::Below;
    // A line of 80 cells from 24 pt, 2.5 mm further right: the right labels'
    // lines end 4.1 pt past them.
    QTest::newRow("2.5 mm right, 4 mm up, from a left margin of 24: the top right label's lines past it")
        << QPointF(2.5, -4.0) << std::optional<int>(24) << std::optional<int>(12) << 2 << Overflow::PastRightEdge;
}

// Where the Preview says a label's text runs over, the PDF's rendered ink
// moved by the printer's offset runs over by as much, within 0.1 mm.
void AlignmentPdfTest::statedOvershootIsTheShiftedPdfs()
{
    QFETCH(QPointF, offsetMm);
    QFETCH(std::optional<int>, left);
    QFETCH(std::optional<int>, right);
    QFETCH(int, index);
    QFETCH(Overflow, overflow);
    const QPointF offset = offsetMm * pointsPerMillimetre;
    PrinterGeometry geometry = geometryWith(left, std::nullopt, right);
    geometry.offset = offset;
    const Label label = *Label::fromIndex(index);
    const LabelJob job = fullLabel(label.pageColumn(), label.pageLine());
    CupsPrinter printer;
    const QString pdf = printed(printLabel(printer, job));
    QVERIFY(!pdf.isEmpty());

    const SheetScene scene = sheetScene(labelPage(job), geometry, label, SheetState());
    QCOMPARE(scene.layout.fit.overflow, overflow);
    static const QRegularExpression stated(QStringLiteral(R"(^Does not fit: .*? \(([\d.]+) mm\) )"));
    const QRegularExpressionMatch found = stated.match(fitText(scene));
    QVERIFY2(found.hasMatch(), qPrintable(fitText(scene)));
    const double statedMm = found.captured(1).toDouble(); // the label's side, named first

    const QRectF box = diskSheetLetter.labelBox(label);
    const RenderedInk ink =
        renderedInk(pdf, box.translated(-offset).adjusted(-24, -24, 24, 24).intersected(QRectF(0, 0, 612, 792)));
    QVERIFY2(ink.rendered && ink.box, qPrintable(ink.error));
    const QRectF onPaper = ink.box->translated(offset);
    const double real = overflow == Overflow::Below ? onPaper.bottom() - box.bottom() : onPaper.right() - box.right();
    QVERIFY2(std::abs(statedMm - real / pointsPerMillimetre) <= 0.1,
             qPrintable(QStringLiteral("the Preview says %1 mm, the PDF moved by the offset %2 mm")
                            .arg(statedMm)
                            .arg(real / pointsPerMillimetre)));
}

QTEST_GUILESS_MAIN(AlignmentPdfTest)
#include "tst_alignmentpdf.moc"
