// SPDX-License-Identifier: GPL-3.0-or-later
// The scene the Preview draws: one layout for its words and its views, the
// Fit and Printer lines for printers that fit, do not fit, cannot tell and
// have not answered yet, for a page that cut some of its job and a job with
// nothing to print, the caption of the enlarged label, and the part of the
// paper each view shows, and what of the drawing a change draws again.

#include "printing/labelpage.h"
#include "sheet/labels.h"
#include "sheet/sheetscene.h"
#include "tests/support/fulllabel.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;

namespace {

// A full label for position button `position`.
QStringList fullPage(int position)
{
    // Buttons count down the columns, so 2 is the bottom left label, 6 the top right and 8 the
    // bottom right. The table entry turns that number into the column and line where the label's
    // text starts on the sheet.
    const testing::ExpectedPosition& place = testing::expectedPosition(position);
    return labelPage(testing::fullLabel(place.column, place.line));
}

// Sizes are in points, 72 to the inch, so the default paper is Letter, 8.5 by 11 in. The `unknown`
// field is left unset, which makes this a printer whose fit can be judged.
PrinterGeometry pdfPrinter(QMarginsF margins, QSizeF paper = {612, 792})
{
    PrinterGeometry geometry;
    geometry.printer = QStringLiteral("Labels-PDF");
    geometry.paper = paper;
    geometry.margins = margins;
    return geometry;
}

// Varies just the left and top margins, the two that move the text. The right margin stays 18 and
// the bottom 36, so with a left margin of 18 a Letter line holds (612 - 36) / 7.2 = 80 characters
// at 10 per inch.
PrinterGeometry pdfPrinter(double left, double top, QSizeF paper = {612, 792})
{
    return pdfPrinter(QMarginsF(left, top, 18, 36), paper);
}

// A4 is 16.72 pt narrower than Letter and 49.89 pt taller, so neither paper covers the other.
const QSizeF a4{595.28, 841.89};

// The label position button `index` chooses.
Label button(int index) { return *Label::ofButton(index); }

} // namespace

// QtTest carries table values as meta-types, so both types are declared for addColumn and QFETCH.
// The macro has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(PrinterGeometry)
Q_DECLARE_METATYPE(Zoom)

class SheetSceneTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before each test function, and again for each row of a table, so the
    // call is repeated for every case.
    void init() { testing::failOnStrayWarnings(); }

    // QtTest pairs a slot with its table by name: the slot ending in _data runs first and fills
    // the rows the other fetches. Renaming one without the other breaks the pair.
    void fitAndPrinterLines_data();
    void fitAndPrinterLines();
    void waitsForThePrintServerUntilToldWhere();
    void saysWhatThePageCutAndWhenNothingPrints();
    void captionOfTheEnlargedLabel_data();
    void captionOfTheEnlargedLabel();
    void areaEachViewShows_data();
    void areaEachViewShows();
    void severalLabelsAreEachJudgedAgainstTheirOwn();
    void whatAChangeRedraws();
};

void SheetSceneTest::fitAndPrinterLines_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<PrinterGeometry>("geometry");
    // Just the start of the sentence is kept in the table. The test compares the whole of it with
    // fitSentence() for the same layout.
    QTest::addColumn<QString>("fitStart");
    QTest::addColumn<QString>("printer");

    QTest::newRow("bottom right fits at 18 pt margins")
        << 8 << pdfPrinter(18, 18) << QStringLiteral("Fits: ")
        << QStringLiteral("Labels-PDF · Letter · margins 0.25 in left, 0.25 in top · 10 characters, 6 lines per inch");
    // Raising the top margin moves all lines down by the same amount. The last line, which ends at
    // 654 with an 18 pt margin, ends at 672 with 36 pt, and this label's bottom edge is at 468 +
    // 198 = 666.
    QTest::newRow("bottom left ends below its label at a 36 pt top margin")
        << 2 << pdfPrinter(18, 36) << QStringLiteral("Does not fit: the last line ends ")
        << QStringLiteral("Labels-PDF · Letter · margins 0.25 in left, 0.5 in top · 10 characters, 6 lines per inch");
    QTest::newRow("A4 paper says the sheet is fed at its corner")
        << 0 << pdfPrinter(18, 18, a4)
        << QStringLiteral("Fits: every line lands inside the label. The printer's paper is A4")
        << QStringLiteral("Labels-PDF · A4 · margins 0.25 in left, 0.25 in top · 10 characters, 6 lines per inch");
    // The queue's name is given along with the reason, and both lines are expected to repeat it.
    // The two rows after this one give no name, and their printer line is the same although the
    // reasons differ.
    QTest::newRow("a raw queue cannot tell")
        << 5 << PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels-Raw"))
        << QStringLiteral("Cannot tell: Labels-Raw is a raw queue")
        << QStringLiteral("Labels-Raw · a raw queue: the printer itself places the text");
    QTest::newRow("no printer cannot tell")
        << 0 << PrinterGeometry::unknownBecause(Unknown::NoPrinter)
        << QStringLiteral("Cannot tell: no printer is set up.") << QStringLiteral("No printer");
    QTest::newRow("no print server cannot tell")
        << 0 << PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering)
        << QStringLiteral("Cannot tell: the print server does not answer.") << QStringLiteral("No printer");
}

void SheetSceneTest::fitAndPrinterLines()
{
    QFETCH(int, position);
    QFETCH(PrinterGeometry, geometry);
    QFETCH(QString, fitStart);
    QFETCH(QString, printer);

    const SheetScene scene = sheetScene(fullPage(position), geometry, button(position), SheetState());
    const QString fit = fitText(scene);
    QVERIFY2(fit.startsWith(fitStart), qPrintable(fit));
    QCOMPARE(printerText(scene), printer);
    // The words and the drawing come from one layout.
    QCOMPARE(fit, fitSentence(scene.layout.fit, geometry));
    // Checks both directions: a known geometry must place characters, and an unknown one must
    // place none.
    QCOMPARE(scene.layout.characters.isEmpty(), geometry.unknown.has_value());
    QCOMPARE(scene.chosen, button(position));
}

void SheetSceneTest::waitsForThePrintServerUntilToldWhere()
{
    // No geometry at all means the answer is still awaited. That differs from a geometry with
    // `unknown` set, which is an answer saying why the fit cannot be told, and the two get
    // different words.
    const SheetScene waiting = sheetScene(fullPage(0), std::nullopt, button(0), SheetState());
    QCOMPARE(fitText(waiting), QStringLiteral("Cannot tell: waiting for the print server to answer."));
    QCOMPARE(printerText(waiting), QStringLiteral("Asking the print server…"));
    QCOMPARE(waiting.layout.fit.verdict, Fit::CannotTell);
    QVERIFY(waiting.layout.characters.isEmpty());
    // Still the sheet is drawn, and the label chosen on it.
    QCOMPARE(shownArea(waiting, Zoom::Paper), QRectF(0, 0, 612, 792));
    QCOMPARE(shownArea(waiting, Zoom::Label), QRectF(-9, 18, 234, 234));

    const SheetScene told = sheetScene(fullPage(0), pdfPrinter(18, 18), button(0), SheetState());
    QVERIFY2(fitText(told).startsWith(QStringLiteral("Fits: ")), qPrintable(fitText(told)));
    QVERIFY(!told.layout.characters.isEmpty());
}

void SheetSceneTest::saysWhatThePageCutAndWhenNothingPrints()
{
    LabelJob job = testing::fullLabel(0, 3);
    const QStringList page = labelPage(job);
    // The notes come from the job and are handed over beside the page. Both must be made from the
    // same state of the job, which is why they are made again once the disk name is cleared below.
    const PageNotes notes = pageNotes(job);
    QVERIFY(!notes.noDiskName);
    QCOMPARE(notes.cut, labelPageCuts(job));
    const SheetScene cut = sheetScene(page, pdfPrinter(18, 18), button(0), SheetState(), notes);
    QCOMPARE(fitText(cut), QStringLiteral("Fits: every line lands inside the label. 4 characters each of comments 1 "
                                          "to 10 are cut at the label's edge."));
    // Ten comments with 4 characters cut from each.
    QCOMPARE(cut.layout.cut.size(), 40);
    // The enlarged label shows them, past its edge: the last one ends at 226.8.
    QCOMPARE(shownArea(cut, Zoom::Label), QRectF(-9, 18, 235.8, 234));
    // The same page without its notes shows the usual area, 18 pt around the label, ending at 225.
    // The cut text ends at 18 + 29 * 7.2 = 226.8, so with the notes the view grows by 1.8 pt and
    // adds no margin beyond the text.
    QCOMPARE(shownArea(sheetScene(page, pdfPrinter(18, 18), button(0), SheetState()), Zoom::Label),
             QRectF(-9, 18, 234, 234));

    // Print refuses a label without a disk name, whatever the printer says;
    // a name of spaces it prints.
    job.diskName.clear();
    const PageNotes nameless = pageNotes(job);
    QVERIFY(nameless.noDiskName);
    const QString nothing = QStringLiteral("Nothing to print: the label has no disk name.");
    QCOMPARE(fitText(sheetScene(labelPage(job), pdfPrinter(18, 18), button(0), SheetState(), nameless)), nothing);
    // The missing name takes precedence even over waiting for the print server.
    QCOMPARE(fitText(sheetScene(labelPage(job), std::nullopt, button(0), SheetState(), nameless)), nothing);
    job.diskName = QStringLiteral("  ");
    QVERIFY(!pageNotes(job).noDiskName);
}

void SheetSceneTest::captionOfTheEnlargedLabel_data()
{
    QTest::addColumn<int>("chosen"); // reading order
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("caption");

    QTest::newRow("a free label: its spoken name, enlarged")
        << 0 << QStringLiteral("000000000") << QStringLiteral("Top left label, enlarged");
    // The digits are in reading order, as `chosen` is: in 100100010 labels 0, 3 and 7 are used,
    // and 7 is the bottom centre one. The last row has its single 0 at 4, the chosen label.
    QTest::newRow("the chosen label used: said so")
        << 7 << QStringLiteral("100100010") << QStringLiteral("Bottom centre label (used), enlarged");
    QTest::newRow("only the others used: not said")
        << 4 << QStringLiteral("111101111") << QStringLiteral("Middle centre label, enlarged");
}

void SheetSceneTest::captionOfTheEnlargedLabel()
{
    QFETCH(int, chosen);
    QFETCH(QString, used);
    QFETCH(QString, caption);

    const SheetState sheet = SheetState::fromText(used);
    // Reading the text back guards the table itself: a string that did not parse as written would
    // otherwise test another sheet than the one named.
    QCOMPARE(sheet.toText(), used);
    // An empty page will do, since the caption depends on the label and the sheet, not on the
    // text.
    const SheetScene scene = sheetScene({}, pdfPrinter(18, 18), *Label::fromIndex(chosen), sheet);
    QCOMPARE(scene.used, sheet);
    QCOMPARE(labelCaption(scene), caption);
}

void SheetSceneTest::areaEachViewShows_data()
{
    QTest::addColumn<Zoom>("zoom");
    QTest::addColumn<int>("position");
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<QRectF>("area");

    QTest::newRow("the sheet on Letter is the paper")
        << Zoom::Paper << 0 << pdfPrinter(18, 18) << QRectF(0, 0, 612, 792);
    // The area is the union of both papers: the width comes from Letter, the height from A4.
    QTest::newRow("A4 and the Letter sheet fed at its corner, together")
        << Zoom::Paper << 0 << pdfPrinter(18, 18, a4) << QRectF(0, 0, 612, 841.89);
    QTest::newRow("a printer that cannot tell: still the sheet")
        << Zoom::Paper << 8 << PrinterGeometry::unknownBecause(Unknown::RawQueue) << QRectF(0, 0, 612, 792);

    // The bottom right label is 405, 468, 198 x 198; the top left 9, 36; the
    // top centre 207, 36.
    QTest::newRow("a label that fits: it and 18 pt around it")
        << Zoom::Label << 8 << pdfPrinter(18, 18) << QRectF(387, 450, 234, 234);
    QTest::newRow("leading spaces on the label beside: not shown")
        << Zoom::Label << 3 << pdfPrinter(18, 18) << QRectF(189, 18, 234, 234);
    // The text sits 54 pt lower than with an 18 pt top margin, so its last cell ends at 654 + 54 =
    // 708. The area reaches exactly there, 450 + 258, with no margin below the text.
    QTest::newRow("the last line below the label: down to its cell's bottom at 708")
        << Zoom::Label << 8 << pdfPrinter(18, 72) << QRectF(387, 450, 234, 258);
    // The text starts 282 pt further right than usual. The view follows it but stops where the
    // right column begins: -9 + 414 = 405.
    QTest::newRow("text far right of its label: as far as the label beside, 405")
        << Zoom::Label << 0 << pdfPrinter(300, 18) << QRectF(-9, 18, 414, 234);
    // The bottom margin leaves 792 - 672 = 120 pt, ten lines at 12 pt each. Later lines go to the
    // next page and must not stretch the view.
    QTest::newRow("lines on a second page print on another sheet: not shown")
        << Zoom::Label << 0 << pdfPrinter(QMarginsF(18, 0, 18, 672)) << QRectF(-9, 18, 234, 234);
}

void SheetSceneTest::areaEachViewShows()
{
    QFETCH(Zoom, zoom);
    QFETCH(int, position);
    QFETCH(PrinterGeometry, geometry);
    QFETCH(QRectF, area);

    const SheetScene scene = sheetScene(fullPage(position), geometry, button(position), SheetState());
    QCOMPARE(shownArea(scene, zoom), area);
}

// Several labels printed in one pass: each laid out against its own label,
// the chosen one's verdict first, another told only where it differs.
void SheetSceneTest::severalLabelsAreEachJudgedAgainstTheirOwn()
{
    // A right margin that leaves 76 cells a line: the right column's lines wrap.
    const PrinterGeometry narrow = pdfPrinter(QMarginsF(18, 18, 40, 36));
    // The first page in the list is the chosen label's, and the rest end up in `also`. With 76
    // cells a line ends at 18 + 76 * 7.2 = 565.2, short of the right column's edge at 603 but far
    // beyond the left column.
    const ChosenPage topLeft{button(0), fullPage(0), {}};
    const ChosenPage middleLeft{button(1), fullPage(1), {}};
    const ChosenPage topRight{button(6), fullPage(6), {}};

    const SheetScene alike = sheetScene({topLeft, middleLeft}, narrow, SheetState());
    QCOMPARE(alike.also.size(), 1);
    QCOMPARE(alike.also.first().layout.label, diskSheetLetter.labelBox(button(1)));
    QCOMPARE(alike.also.first().layout.fit.verdict, Fit::Fits);
    // A second label with the same verdict adds nothing: the sentence equals that of the first
    // label alone.
    QCOMPARE(fitText(alike), fitText(sheetScene(topLeft.page, narrow, button(0), SheetState())));

    const SheetScene apart = sheetScene({topLeft, topRight}, narrow, SheetState());
    QCOMPARE(apart.also.first().layout.fit.verdict, Fit::DoesNotFit);
    QVERIFY2(fitText(apart).startsWith(QStringLiteral("Fits: ")), qPrintable(fitText(apart)));
    QVERIFY2(fitText(apart).contains(QStringLiteral(" Top right label: Does not fit: ")), qPrintable(fitText(apart)));
    QCOMPARE(sceneDescription(apart, Zoom::Paper),
             QStringLiteral("The sheet: the Top left and Top right labels chosen; no label used."));
    // The enlarged view has room for one label, so its caption names the first even when several
    // are chosen.
    QCOMPARE(labelCaption(apart), QStringLiteral("Top left label, enlarged"));
}

// A keystroke redraws the line it changed: the characters that line had and has;
// anything beyond the characters redraws the whole drawing.
void SheetSceneTest::whatAChangeRedraws()
{
    const PrinterGeometry printer = pdfPrinter(18, 18);
    LabelJob job = testing::fullLabel(0, 3);
    const SheetScene before = sheetScene(labelPage(job), printer, button(0), SheetState());
    // Lists the distinct lines in the order they first appear, so a size of 1 means the change
    // stayed within one line.
    const auto linesOf = [](const QList<PlacedCharacter>& characters) {
        QList<int> lines;
        for (const PlacedCharacter& placed : characters) {
            if (!lines.contains(placed.line)) {
                lines += placed.line;
            }
        }
        return lines;
    };
    // Keeps printer, chosen label and sheet as in `before`, so the text is the sole difference
    // between the scenes.
    const auto after = [&](const LabelJob& changed) {
        return sheetScene(labelPage(changed), printer, button(0), SheetState());
    };

    // No change gives an empty list, meaning nothing to redraw. That is not the same as no list,
    // which asks for the whole drawing.
    QCOMPARE(changedCharacters(before, before)->size(), 0);

    LabelJob typed = job;
    typed.diskName.chop(1);
    const std::optional<QList<PlacedCharacter>> diskLine = changedCharacters(before, after(typed));
    QVERIFY(diskLine && !diskLine->isEmpty());
    QCOMPARE(linesOf(*diskLine).size(), 1);

    // A comment emptied: its line's characters as they were, though none is drawn now.
    LabelJob emptied = job;
    emptied.comments.at(4).clear();
    const std::optional<QList<PlacedCharacter>> commentLine = changedCharacters(before, after(emptied));
    QVERIFY(commentLine);
    QCOMPARE(linesOf(*commentLine).size(), 1);
    // The reverse change must cover the same characters, now as the new ones instead of the old.
    const std::optional<QList<PlacedCharacter>> typedBack = changedCharacters(after(emptied), before);
    QVERIFY(typedBack);
    QCOMPARE(typedBack->size(), commentLine->size());
    QCOMPARE(linesOf(*typedBack), linesOf(*commentLine));

    // A key typed at the end of a short comment: that character alone, and
    // one typed inside it, what follows it too.
    LabelJob shortComment = job;
    shortComment.comments.at(4) = QStringLiteral("ab");
    LabelJob atEnd = shortComment;
    atEnd.comments.at(4) += QLatin1Char('c');
    const std::optional<QList<PlacedCharacter>> typedAtEnd = changedCharacters(after(shortComment), after(atEnd));
    QVERIFY(typedAtEnd);
    QCOMPARE(typedAtEnd->size(), 1);
    QCOMPARE(typedAtEnd->first().character, QLatin1Char('c'));
    LabelJob inside = shortComment;
    inside.comments.at(4).insert(1, QLatin1Char('x'));
    const std::optional<QList<PlacedCharacter>> typedInside = changedCharacters(after(shortComment), after(inside));
    QVERIFY(typedInside);
    QString typedCharacters;
    for (const PlacedCharacter& placed : *typedInside) {
        typedCharacters += placed.character;
    }
    // "ab" becomes "axb". The a stays as it was; the old b comes first, to be wiped, then the new
    // x and the b moved one cell right.
    QCOMPARE(typedCharacters, QStringLiteral("bxb"));

    SheetState used;
    used.setUsed(button(4));
    // Each of these four alters something other than the text: a label used, the chosen label, a
    // printer that has now answered, the paper. The result must hold no list, and an empty one
    // would fail here.
    QVERIFY(!changedCharacters(before, sheetScene(labelPage(job), printer, button(0), used)));
    QVERIFY(!changedCharacters(before, sheetScene(labelPage(job), printer, button(1), SheetState())));
    QVERIFY(!changedCharacters(sheetScene(labelPage(job), std::nullopt, button(0), SheetState()), before));
    QVERIFY(!changedCharacters(before, sheetScene(labelPage(job), pdfPrinter(18, 18, a4), button(0), SheetState())));
}

// Supplies main(). The moc output is included after it because a Q_OBJECT class defined in a
// source file needs its generated code in the same unit, below the class.
QTEST_MAIN(SheetSceneTest)
#include "tst_sheetscene.moc"
