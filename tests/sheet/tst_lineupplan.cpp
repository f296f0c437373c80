// SPDX-License-Identifier: GPL-3.0-or-later
// Lining the printer up, as pure functions: what the user measured on the
// alignment page becomes the printer's own offset and the whole-point
// margins that put a full label inside all nine labels, within what the
// printer reaches; a measurement no margins can serve is refused, naming the
// side; a distance is read from what is typed in either decimal sign; each
// state that keeps a printer from being lined up is worded for the Fit line
// and the guide alike, and each outcome of saving is worded.

#include "printing/labelpage.h"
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
    PrinterGeometry geometry;
    geometry.printer = QStringLiteral("Labels-PDF");
    geometry.margins = margins;
    return geometry;
}

// A printer that prints to the paper's edges.
PrinterGeometry edgeToEdge(QMarginsF margins = {18, 36, 18, 36})
{
    PrinterGeometry geometry = pdfQueue(margins);
    geometry.printable = {};
    return geometry;
}

PrinterGeometry withPitch(double cpi, double lpi)
{
    PrinterGeometry geometry = pdfQueue();
    geometry.cpi = cpi;
    geometry.lpi = lpi;
    return geometry;
}

PrinterGeometry withOffset(PrinterGeometry geometry, double rightMm, double downMm)
{
    geometry.offset = QPointF(rightMm, downMm) * pointsPerMillimetre;
    return geometry;
}

PrinterGeometry unknown(Unknown why, QString printer = QStringLiteral("Labels-PDF"))
{
    return PrinterGeometry::unknownBecause(why, printer);
}

const Label topLeft = *Label::fromIndex(0);
const Label middleCentre = *Label::fromIndex(4);

// Where the PDF queue at 18 pt left and 36 pt top puts the top-left mark's
// cross, written out: the top left label's cell starts 9 pt right of its
// corner and the cross lies half a cell of 7.2 pt in; it lies 60 pt plus
// 0.546 of a 12 pt line down. The middle centre label's cell starts 5.4 pt
// right of its corner (cell 27 at 212.4 pt, the label at 207).
constexpr double topLeftRightMm = 12.6 / pointsPerMillimetre;     // 4.445
constexpr double topLeftBelowMm = 66.552 / pointsPerMillimetre;   // 23.478
constexpr double middleCentreRightMm = 9.0 / pointsPerMillimetre; // 3.175

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

const QString cannot = QStringLiteral("The printer cannot be lined up for this measurement: ");
const QString checkTopLeft =
    QStringLiteral("\r\nCheck what you measured on the TOP LEFT label: from its corner to where the + at its top left "
                   "crosses.");
const QString notSaved =
    QStringLiteral("Where the printer puts the page was not changed: your printer options could not be saved.\r\n");
const QString asTheyWere = QStringLiteral("\r\nThey are as they were. Make the file writable, then save again.");
const QString openAgain = QStringLiteral(", then open Line Up the Printer again.");

} // namespace

Q_DECLARE_METATYPE(PrinterGeometry)
Q_DECLARE_METATYPE(OptionsOutcome)
Q_DECLARE_METATYPE(PageMargins)
Q_DECLARE_METATYPE(Label)

class LineUpPlanTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }
    void measurementBecomesOffsetAndMargins_data();
    void measurementBecomesOffsetAndMargins();
    void everyPlanPutsAFullLabelInsideAllNine();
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
    QTest::addColumn<QPointF>("offsetMm"); // shown by it
    QTest::addColumn<PageMargins>("margins");
    // The PDF queue reaches 18 pt from either side, where 80 cells just fit:
    // its left margin stays. The nine labels leave 27 pt above and below a
    // full label's twelve lines, from a top margin of 3 pt.
    QTest::newRow("the mark where the page says: no offset, the rows centred")
        << pdfQueue() << topLeft << topLeftRightMm << topLeftBelowMm << QPointF(0, 0) << PageMargins{18, 3, 18};
    QTest::newRow("3 mm right and 2 mm low: that offset; 3 - 5.67 pt rounds to a top margin of -3")
        << pdfQueue() << topLeft << topLeftRightMm + 3 << topLeftBelowMm + 2 << QPointF(3, 2)
        << PageMargins{18, -3, 18};
    QTest::newRow("the same measured on the middle centre label: the same offset")
        << pdfQueue() << middleCentre << middleCentreRightMm + 3 << topLeftBelowMm + 2 << QPointF(3, 2)
        << PageMargins{18, -3, 18};
    QTest::newRow("an offset in force: what is measured adds to it")
        << withOffset(pdfQueue(), 1, 1) << topLeft << topLeftRightMm + 3 << topLeftBelowMm + 2 << QPointF(3, 2)
        << PageMargins{18, -3, 18};
    QTest::newRow("room either side: the columns centred at 19.8 pt, the right margin giving up the 2 pt")
        << edgeToEdge() << topLeft << topLeftRightMm << topLeftBelowMm << QPointF(0, 0) << PageMargins{20, 3, 16};
    QTest::newRow("a page 9.5 mm right: a left margin of exactly 0, the right one 36")
        << edgeToEdge() << topLeft << topLeftRightMm + 9.525 << topLeftBelowMm << QPointF(9.525, 0)
        << PageMargins{0, 3, 36};
    QTest::newRow("a line narrower than the right labels need: the right margin lowered to hold 80 cells")
        << edgeToEdge({18, 36, 90, 36}) << topLeft << topLeftRightMm << topLeftBelowMm << QPointF(0, 0)
        << PageMargins{20, 3, 16};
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
    QVERIFY2(!plan.refused, qPrintable(planRefusal(geometry, plan, label, english)));
    QVERIFY2(std::abs(plan.offset.x() / pointsPerMillimetre - offsetMm.x()) < 0.01
                 && std::abs(plan.offset.y() / pointsPerMillimetre - offsetMm.y()) < 0.01,
             qPrintable(QStringLiteral("offset %1, %2 mm")
                            .arg(plan.offset.x() / pointsPerMillimetre)
                            .arg(plan.offset.y() / pointsPerMillimetre)));
    QCOMPARE(plan.margins, margins);
}

// Whatever the offset, a plan that is not refused puts every cell of a full
// label inside its label in all nine places, as the sheet model lays it out,
// and every cell where the filter sets it inside what the printer reaches.
void LineUpPlanTest::everyPlanPutsAFullLabelInsideAllNine()
{
    int planned = 0;
    int refused = 0;
    for (const PrinterGeometry& printer : {pdfQueue(), edgeToEdge(), withPitch(10, 6.5)}) {
        for (double right = -12.0; right <= 12.0; right += 1.5) {
            for (double below = -30.0; below <= 30.0; below += 2.5) {
                const LineUpPlan plan = planLineUp(printer, {topLeft, topLeftRightMm + right, topLeftBelowMm + below});
                if (plan.refused) {
                    ++refused;
                    continue;
                }
                ++planned;
                PrinterGeometry lined = printer;
                lined.offset = plan.offset;
                lined.margins =
                    QMarginsF(plan.margins.left, plan.margins.top, plan.margins.right, printer.margins.bottom());
                const QRectF reach = QRectF(QPointF(0, 0), printer.paper)
                                         .adjusted(printer.printable.left(), printer.printable.top(),
                                                   -printer.printable.right(), -printer.printable.bottom());
                for (const Label label : Label::all()) {
                    const SheetLayout layout = layOutOnSheet(
                        labelPage(testing::fullLabel(label.pageColumn(), label.pageLine())), lined, label);
                    QVERIFY2(layout.fit.verdict == Fit::Fits, qPrintable(QStringLiteral("%1 mm right, %2 mm below: %3")
                                                                             .arg(right)
                                                                             .arg(below)
                                                                             .arg(fitSentence(layout.fit, lined))));
                    for (const PlacedCharacter& placed : layout.characters) {
                        if (placed.character != QLatin1Char(' ')) {
                            const QRectF set = placed.cell.translated(-plan.offset);
                            QVERIFY2(set.left() > reach.left() - 1e-6 && set.top() > reach.top() - 1e-6
                                         && set.right() < reach.right() + 1e-6 && set.bottom() < reach.bottom() + 1e-6,
                                     qPrintable(QStringLiteral("%1 mm right, %2 mm below: a cell beyond the reach")
                                                    .arg(right)
                                                    .arg(below)));
                        }
                    }
                }
            }
        }
    }
    // Both kinds met: the grid reaches past what the printers can serve.
    QVERIFY2(planned > 100 && refused > 100,
             qPrintable(QStringLiteral("%1 planned, %2 refused").arg(planned).arg(refused)));
}

void LineUpPlanTest::measurementNoMarginsServeIsRefused_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<double>("rightMm"); // of the top left label's mark
    QTest::addColumn<double>("belowMm");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("why");
    QTest::newRow("a left margin of exactly 0: nothing to refuse")
        << edgeToEdge() << topLeftRightMm + 9.525 << topLeftBelowMm << english << QString();
    // The page 10.1 mm left wants a left margin of 47 pt; at more than 18
    // the right labels' lines run past what the printer reaches.
    QTest::newRow("a page far left: the right labels' text past the printer's right edge")
        << pdfQueue() << topLeftRightMm - 10.105 << topLeftBelowMm << english
        << cannot
               + QStringLiteral("the labels on the right would need their text 8.2 mm (0.32 in) further right than "
                                "the printer prints.")
               + checkTopLeft;
    QTest::newRow("the same in German decimals")
        << pdfQueue() << topLeftRightMm - 10.105 << topLeftBelowMm << german
        << cannot
               + QStringLiteral("the labels on the right would need their text 8,2 mm (0,32 in) further right than "
                                "the printer prints.")
               + checkTopLeft;
    QTest::newRow("a page far right: the left labels' text past the printer's left edge")
        << pdfQueue() << topLeftRightMm + 10.075 << topLeftBelowMm << english
        << cannot
               + QStringLiteral("the labels on the left would need their text 6.9 mm (0.27 in) further left than the "
                                "printer prints.")
               + checkTopLeft;
    QTest::newRow("a page far down: the top labels' text above what the printer prints")
        << pdfQueue() << topLeftRightMm << topLeftBelowMm + 25.25 << english
        << cannot
               + QStringLiteral("the top labels would need their text 6.2 mm (0.24 in) higher than the printer "
                                "prints.")
               + checkTopLeft;
    QTest::newRow("a page far up, above a 100 pt bottom margin: the bottom labels onto a second page")
        << pdfQueue({18, 36, 18, 100}) << topLeftRightMm << topLeftBelowMm - 30 << english
        << cannot
               + QStringLiteral("the bottom labels would need their text 1.8 mm (0.07 in) lower than the printer "
                                "prints on one page.")
               + checkTopLeft;
    QTest::newRow("12 characters per inch: no margins serve all three columns")
        << withPitch(12, 6) << topLeftRightMm << topLeftBelowMm << english
        << QStringLiteral("The printer cannot be lined up: at 12 characters per inch no margins put the text of all "
                          "three columns of labels inside them.\r\nThe sheet's labels are 27 and 28 characters apart "
                          "at 10 characters per inch. Print at 10 (lpoptions -p Labels-PDF -o cpi=10), then line the "
                          "printer up again.");
    QTest::newRow("8 lines per inch: no margins serve all three rows")
        << withPitch(10, 8) << topLeftRightMm << topLeftBelowMm << english
        << QStringLiteral("The printer cannot be lined up: at 8 lines per inch no margins put the text of all three "
                          "rows of labels inside them.\r\nThe sheet's labels are 18 lines apart at 6 lines per inch. "
                          "Print at 6 (lpoptions -p Labels-PDF -o lpi=6), then line the printer up again.");
}

void LineUpPlanTest::measurementNoMarginsServeIsRefused()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(double, rightMm);
    QFETCH(double, belowMm);
    QFETCH(QLocale, locale);
    QFETCH(QString, why);
    const LineUpPlan plan = planLineUp(geometry, {topLeft, rightMm, belowMm});
    QCOMPARE(planRefusal(geometry, plan, topLeft, locale), why);
    QCOMPARE(plan.refused.has_value(), !why.isEmpty());
}

void LineUpPlanTest::saveIsWordedInMillimetresAndInches()
{
    const PrinterGeometry geometry = pdfQueue();
    const LineUpPlan plan = planLineUp(geometry, {topLeft, topLeftRightMm + 3, topLeftBelowMm + 2});
    QCOMPARE(planSentence(geometry, plan, english),
             QStringLiteral("The printer puts the page 3.0 mm right and 2.0 mm down from where its margins say. Save "
                            "keeps that, and sets the margins that put a full label inside each of the nine with the "
                            "room shared evenly: left 6.4 mm, 0.25 in (18 pt); top -1.1 mm, -0.04 in (-3 pt); right "
                            "6.4 mm, 0.25 in (18 pt). Now they are left 6.4 mm, top 12.7 mm, right 6.4 mm."));
    const LineUpPlan none = planLineUp(geometry, {topLeft, topLeftRightMm - 1.5, topLeftBelowMm});
    QVERIFY(planSentence(geometry, none, german)
                .startsWith(QStringLiteral("The printer puts the page 1,5 mm left and 0,0 mm down from where its "
                                           "margins say.")));
    const LineUpPlan where = planLineUp(geometry, {topLeft, topLeftRightMm, topLeftBelowMm});
    QVERIFY(planSentence(geometry, where, english)
                .startsWith(QStringLiteral("The printer puts the page where its margins say. Save keeps that")));
}

void LineUpPlanTest::typedDistancesAreReadOrTold_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("millimetres"); // when usable
    QTest::addColumn<QString>("problem");
    const QString box = QStringLiteral("Mark right of corner: ");
    const QString asIn = QStringLiteral(" Type the millimetres with at most one decimal sign, as 12.5 or 12,5.");
    for (const QLocale& locale : {german, english}) {
        const char* name = locale == german ? "German" : "English";
        QTest::addRow("%s: 1.5", name) << locale << QStringLiteral("1.5") << 1.5 << QString();
        QTest::addRow("%s: 1,5", name) << locale << QStringLiteral("1,5") << 1.5 << QString();
        QTest::addRow("%s: a unit typed too", name) << locale << QStringLiteral(" -2,25 mm") << -2.25 << QString();
        QTest::addRow("%s: the limit itself", name) << locale << QStringLiteral("-50") << -50.0 << QString();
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
        QTest::addRow("%s: nothing", name)
            << locale << QString() << 0.0 << box + QStringLiteral("type the distance you measured, in millimetres.");
    }
    const QString beyond = QStringLiteral(" is more than this box takes: at most 50 mm either way. A + that far from "
                                          "its label's corner is not lined up from here; check what you measured.");
    QTest::newRow("English: 80 names the limit")
        << english << QStringLiteral("80") << 0.0 << box + QStringLiteral("80 mm") + beyond;
    QTest::newRow("German: 50,5 names the limit in German decimals")
        << german << QStringLiteral("50,5") << 0.0 << box + QStringLiteral("50,5 mm") + beyond;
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
    QCOMPARE(distanceProblem(distance, QStringLiteral("Mark right of corner"), locale), problem);
    QCOMPARE(distance.usable(), problem.isEmpty());
    if (distance.usable()) {
        QCOMPARE(distance.millimetres, millimetres);
    }
}

void LineUpPlanTest::eachStateIsWordedForTheFitLineAndTheGuide_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<QString>("fitLine");
    QTest::addColumn<QString>("guide");
    QTest::newRow("a printer that can be lined up: how to measure the move")
        << pdfQueue() << QString()
        << QStringLiteral("Print the alignment page (Sheet ▸ Print Alignment Page) and hold it over a sheet of labels "
                          "against the light. Each label of the page says where the + at its top left should sit. "
                          "Choose a label, measure how far the point where the + crosses lies right of the label's "
                          "left edge and below its top edge, and type both distances.");
    QTest::newRow("a raw queue, named")
        << unknown(Unknown::RawQueue, QStringLiteral("Labels-Raw"))
        << QStringLiteral("Cannot tell: Labels-Raw is a raw queue: the printer itself decides where the text lands.")
        << QStringLiteral("Labels-Raw is a raw queue: the printer's own firmware places the text, so it cannot be "
                          "lined up here. Move the print with the printer's own settings.");
    QTest::newRow("a raw queue without a name: the printer, capitalised to start the guide")
        << unknown(Unknown::RawQueue, {})
        << QStringLiteral("Cannot tell: the printer is a raw queue: the printer itself decides where the text lands.")
        << QStringLiteral("The printer is a raw queue: the printer's own firmware places the text, so it cannot be "
                          "lined up here. Move the print with the printer's own settings.");
    QTest::newRow("a lower-case queue name keeps its spelling at the start")
        << unknown(Unknown::NoPaper, QStringLiteral("labels"))
        << QStringLiteral("Cannot tell: labels does not say what paper it prints on.")
        << QStringLiteral("labels does not say what paper it prints on, so where the page lands cannot be told.");
    QTest::newRow("no printer") << unknown(Unknown::NoPrinter, {})
                                << QStringLiteral("Cannot tell: no printer is set up.")
                                << QStringLiteral("No printer is set up, so there is none to line up. Set one up")
                                       + openAgain;
    QTest::newRow("no default printer")
        << unknown(Unknown::NoDefaultPrinter, {}) << QStringLiteral("Cannot tell: there is no default printer.")
        << QStringLiteral("There is no default printer to line up. Make one the default (lpoptions -d NAME)")
               + openAgain;
    QTest::newRow("no print server")
        << unknown(Unknown::NoServer, {}) << QStringLiteral("Cannot tell: no print server is running.")
        << QStringLiteral("No print server is running, so there is no printer to line up. Start the print service "
                          "(CUPS)")
               + openAgain;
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
    PrinterGeometry noCharacters = unknown(Unknown::UnusablePitch);
    noCharacters.cpi = 0;
    QTest::newRow("a pitch that prints nothing: its numbers, and the options to remove")
        << noCharacters
        << QStringLiteral("Cannot tell: Labels-PDF is set to print 0 characters and 6 lines per inch, which prints "
                          "nothing.")
        << QStringLiteral("Labels-PDF is set to print 0 characters and 6 lines per inch, which prints nothing. Remove "
                          "its cpi and lpi options (lpoptions -p Labels-PDF -r cpi -r lpi)")
               + openAgain;
    QTest::newRow("margins that leave no room")
        << unknown(Unknown::NoRoom) << QStringLiteral("Cannot tell: the margins of Labels-PDF leave no room to print.")
        << QStringLiteral("The margins of Labels-PDF leave no room to print. Reset puts back the printer's own "
                          "margins.");
}

void LineUpPlanTest::eachStateIsWordedForTheFitLineAndTheGuide()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(QString, fitLine);
    QTEST(lineUpGuide(geometry), "guide");
    if (geometry.unknown) {
        SheetFit fit;
        fit.unknown = geometry.unknown;
        QCOMPARE(fitSentence(fit, geometry), fitLine);
    }
}

void LineUpPlanTest::savingOutcomesAreWorded_data()
{
    QTest::addColumn<OptionsOutcome>("outcome");
    QTest::addColumn<QString>("message");
    using Status = OptionsOutcome::Status;
    const QString printer = QStringLiteral("Labels-PDF");
    const QString file = QStringLiteral("/home/user/.cups/lpoptions");
    const QString noAnswer =
        QStringLiteral("Where the printer puts the page was not changed: the print server does not "
                       "answer.\r\nCheck that the print service (CUPS) is running, then save "
                       "again.");
    QTest::newRow("saved: nothing to say") << OptionsOutcome{Status::Saved, printer, {}, {}} << QString();
    QTest::newRow("no server, with the system's words")
        << OptionsOutcome{Status::NoServer, printer, {}, QStringLiteral("Connection refused")}
        << noAnswer + QStringLiteral("\r\nThe print system said: Connection refused");
    QTest::newRow("no server, the system silent: no line for its words")
        << OptionsOutcome{Status::NoServer, printer, {}, {}} << noAnswer;
    QTest::newRow("the printer gone since the window opened")
        << OptionsOutcome{Status::PrinterGone, printer, {}, {}}
        << QStringLiteral("Where the printer puts the page was not changed: the printer Labels-PDF is no longer set "
                          "up.\r\nClose this window and open Line Up the Printer again for the default printer.");
    QTest::newRow("the options file not writable: its path and why")
        << OptionsOutcome{Status::NotWritable, printer, file, QStringLiteral("Permission denied")}
        << notSaved + QStringLiteral("/home/user/.cups/lpoptions: Permission denied") + asTheyWere;
    QTest::newRow("the options file read-only: its path")
        << OptionsOutcome{Status::ReadOnly, printer, file, {}}
        << notSaved + QStringLiteral("/home/user/.cups/lpoptions is read-only.") + asTheyWere;
    const QString notAFile = QStringLiteral("Where the printer puts the page was not changed: your printer options "
                                            "file %1 is %2, not a file. Quillet cannot read it; remove it or make it "
                                            "a file.");
    QTest::newRow("a FIFO at the options file: what it is, what to do")
        << OptionsOutcome{Status::OptionsNotAFile, printer, file, {}, NodeKind::Fifo}
        << notAFile.arg(file, QStringLiteral("a FIFO"));
    QTest::newRow("a link to nothing at the options file")
        << OptionsOutcome{Status::OptionsNotAFile, printer, file, {}, NodeKind::DanglingLink}
        << notAFile.arg(file, QStringLiteral("a link to nothing"));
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

QTEST_GUILESS_MAIN(LineUpPlanTest)
#include "tst_lineupplan.moc"
