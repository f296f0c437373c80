// The alignment page through the real text filter: printed as the program
// prints it (CupsPrinter, to the default printer of a private print server,
// a queue making PDFs), with the printer's own top margin and once lined up
// through the user's page offsets. Every mark's glyph must be where the sheet
// model puts it, within half a point, and so inside its label once lined up.

#include "platform/cupsprinter.h"
#include "platform/cupsprinterinfo.h"
#include "sheet/alignmentpage.h"
#include "sheet/labels.h"
#include "sheet/sheetlayout.h"
#include "tests/cups/privatecups.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"

#include <QHash>
#include <QTest>
#include <cmath>
#include <optional>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString queue = QStringLiteral("align-pdf");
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

} // namespace

class AlignmentPdfTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { failOnStrayWarnings(); }
    void marksLandWhereTheModelSays_data();
    void marksLandWhereTheModelSays();

private:
    PrivateCups cups;
};

void AlignmentPdfTest::initTestCase()
{
    QUILLET_START_PRIVATE_CUPS(cups, .pdfQueues = {queue}, .defaultQueue = queue, .needs = Need::PdfReader);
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
    const PrinterGeometry geometry = info.defaultGeometry();
    QVERIFY(!geometry.unknown);
    QCOMPARE(geometry.margins.top(), top.value_or(36));

    CupsPrinter printer;
    const PrintOutcome outcome = printAlignmentPage(printer);
    QVERIFY2(outcome.accepted(), qPrintable(printMessage(outcome)));
    QVERIFY2(cups.waitForJobFile(outcome.jobId, QStringLiteral("pdf"), jobWait), qPrintable(cups.error()));
    const PrintedPdf pdf = printedWords(cups.jobFile(outcome.jobId, QStringLiteral("pdf")));
    QVERIFY2(pdf.read, qPrintable(pdf.error));
    QCOMPARE(pdf.pages, 1);

    // Word by word, glyph by glyph: each where the model puts it, and the
    // same character printed wherever the page has the same one.
    const SheetLayout layout = layOutOnSheet(alignmentPage(), geometry, *Label::fromIndex(0));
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

QTEST_GUILESS_MAIN(AlignmentPdfTest)
#include "tst_alignmentpdf.moc"
