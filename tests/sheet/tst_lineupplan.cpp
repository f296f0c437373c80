// Lining the printer up, as pure functions: the move read off the alignment
// page becomes whole-point margins (the right one giving up what the left one
// gains), a move that would leave the alignment page off the paper is refused
// and says why, each state that keeps a printer from being lined up is worded
// for the Fit line and the guide alike, and each outcome of saving is worded.

#include "sheet/lineupplan.h"
#include "sheet/sheetlayout.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;

namespace {

// The private PDF queue's: Letter, 0.25 in left and right, 0.5 in top and bottom, 10 cpi, 6 lpi.
PrinterGeometry pdfQueue(QMarginsF margins = {18, 36, 18, 36})
{
    PrinterGeometry geometry;
    geometry.printer = QStringLiteral("Labels-PDF");
    geometry.margins = margins;
    return geometry;
}

PrinterGeometry unknown(Unknown why, QString printer = QStringLiteral("Labels-PDF"))
{
    return PrinterGeometry::unknownBecause(why, printer);
}

const QString cannotMove = QStringLiteral("The print cannot be moved that far: ");
const QString smallerMove = QStringLiteral("\r\nCheck the distance on the alignment page and try a smaller move.");
const QString notSaved =
    QStringLiteral("Where the printer puts the page was not changed: your printer options could not be saved.\r\n");
const QString asTheyWere = QStringLiteral("\r\nThey are as they were. Make the file writable, then save again.");
const QString openAgain = QStringLiteral(", then open Line Up the Printer again.");

} // namespace

Q_DECLARE_METATYPE(PrinterGeometry)
Q_DECLARE_METATYPE(OptionsOutcome)

class LineUpPlanTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }
    void moveBecomesWholePointMargins_data();
    void moveBecomesWholePointMargins();
    void moveThatLeavesTheAlignmentPageIsRefused_data();
    void moveThatLeavesTheAlignmentPageIsRefused();
    void eachStateIsWordedForTheFitLineAndTheGuide_data();
    void eachStateIsWordedForTheFitLineAndTheGuide();
    void savingOutcomesAreWorded_data();
    void savingOutcomesAreWorded();
};

void LineUpPlanTest::moveBecomesWholePointMargins_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("right"); // mm
    QTest::addColumn<double>("down");
    QTest::addColumn<PageMargins>("margins");
    QTest::addColumn<QString>("now"); // the margins before, as the sentence gives them
    QTest::newRow("a quarter inch up: top 36 pt to 18")
        << 18.0 << 36.0 << 0.0 << -6.35 << PageMargins{18, 18, 18} << QStringLiteral("18 pt, 36 pt, 18 pt");
    QTest::newRow("a millimetre down is 2.83 pt: 38.83 rounds up to 39")
        << 18.0 << 36.0 << 0.0 << 1.0 << PageMargins{18, 39, 18} << QStringLiteral("18 pt, 36 pt, 18 pt");
    QTest::newRow("half a millimetre down is 1.42 pt: 19.42 rounds down to 19")
        << 18.0 << 18.0 << 0.0 << 0.5 << PageMargins{18, 19, 18} << QStringLiteral("18 pt, 18 pt, 18 pt");
    QTest::newRow("1.5 mm left is 4.25 pt: 13.75 rounds up to 14, the right margin gains as much")
        << 18.0 << 18.0 << -1.5 << 0.0 << PageMargins{14, 18, 22} << QStringLiteral("18 pt, 18 pt, 18 pt");
    QTest::newRow("2 mm right is 5.67 pt: the right margin gives it up, a line keeps its 80 cells")
        << 18.0 << 18.0 << 2.0 << 0.0 << PageMargins{24, 18, 12} << QStringLiteral("18 pt, 18 pt, 18 pt");
    QTest::newRow("from margins of a fraction: the sum is rounded, the margins now to a tenth")
        << 14.17 << 14.17 << 0.0 << 1.5 << PageMargins{14, 18, 18} << QStringLiteral("14.2 pt, 14.2 pt, 18 pt");
    QTest::newRow("no move saves the margins as they are")
        << 18.0 << 36.0 << 0.0 << 0.0 << PageMargins{18, 36, 18} << QStringLiteral("18 pt, 36 pt, 18 pt");
}

void LineUpPlanTest::moveBecomesWholePointMargins()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, right);
    QFETCH(double, down);
    QFETCH(PageMargins, margins);
    QFETCH(QString, now);
    const PrinterGeometry geometry = pdfQueue({left, top, 18, 36});
    const PageMargins moved = lineUpMargins(geometry, right, down);
    QCOMPARE(moved, margins);
    QCOMPARE(
        newMarginsSentence(geometry, moved),
        QStringLiteral("Save sets the margins to left %1 pt, top %2 pt, right %3 pt (from %4 now), in whole points "
                       "as the printer reads them.")
            .arg(margins.left)
            .arg(margins.top)
            .arg(margins.right)
            .arg(now));
    QVERIFY(lineUpRefusal(geometry, moved).isEmpty());
}

void LineUpPlanTest::moveThatLeavesTheAlignmentPageIsRefused_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<double>("right"); // mm
    QTest::addColumn<double>("down");
    QTest::addColumn<QString>("why");
    QTest::newRow("a move that keeps the page on the paper: nothing to refuse")
        << pdfQueue() << 2.0 << 1.0 << QString();
    QTest::newRow("left margin below 0")
        << pdfQueue() << -7.0 << 0.0
        << cannotMove + QStringLiteral("the left margin would be -2 pt, left of the paper's edge.") + smallerMove;
    QTest::newRow("top margin below 0")
        << pdfQueue() << 0.0 << -13.0
        << cannotMove + QStringLiteral("the top margin would be -1 pt, above the paper's edge.") + smallerMove;
    // 7 mm is 19.8 pt: more than the 18 pt right margin can give up.
    QTest::newRow("right margin below 0")
        << pdfQueue() << 7.0 << 0.0
        << cannotMove + QStringLiteral("the right margin would be -2 pt, right of the paper's edge.") + smallerMove;
    // 30 mm is 85 pt: from a top margin of 121 the 53 lines end 1 pt below
    // the printer's bottom margin at 756.
    QTest::newRow("the bottom-right label onto a second page")
        << pdfQueue() << 0.0 << 30.0
        << cannotMove
               + QStringLiteral("the BOTTOM RIGHT label's last line would fall 0.01 in (0.4 mm) below the printer's "
                                "bottom margin, onto a second page.")
               + smallerMove;
    // 70 cells a line at a 90 pt right margin, where the alignment page needs
    // 80: the move keeps that width, so only a lower right margin makes room.
    QTest::newRow("lines narrower than the page's: lower the printer's right margin first")
        << pdfQueue({18, 36, 90, 36}) << 2.0 << 0.0
        << cannotMove
               + QStringLiteral("the BOTTOM RIGHT label's lines would run 1.00 in (25.4 mm) past the printer's right "
                                "margin.\r\nTo move the print right, first lower the printer's right margin (lpoptions "
                                "-p Labels-PDF -o page-right=18), or try a smaller move.");
    QTest::newRow("lines too narrow even with no right margin: a smaller move")
        << pdfQueue({100, 36, 18, 36}) << 0.0 << 0.0
        << cannotMove
               + QStringLiteral("the BOTTOM RIGHT label's lines would run 1.14 in (28.9 mm) past the printer's right "
                                "margin.")
               + smallerMove;
    // A bottom margin below 0 keeps the lines on the first page, past the paper's edge.
    QTest::newRow("past the paper's bottom edge")
        << pdfQueue({18, 36, 18, -100}) << 0.0 << 50.0
        << cannotMove
               + QStringLiteral("the BOTTOM RIGHT label's text would reach 0.31 in (7.8 mm) beyond the edge of the "
                                "paper.")
               + smallerMove;
    QTest::newRow("margins that leave no room to print")
        << pdfQueue({306, 36, 306, 36}) << 0.0 << 0.0
        << cannotMove + QStringLiteral("those margins leave no room to print.") + smallerMove;
}

void LineUpPlanTest::moveThatLeavesTheAlignmentPageIsRefused()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(double, right);
    QFETCH(double, down);
    QTEST(lineUpRefusal(geometry, lineUpMargins(geometry, right, down)), "why");
}

void LineUpPlanTest::eachStateIsWordedForTheFitLineAndTheGuide_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<QString>("fitLine");
    QTest::addColumn<QString>("guide");
    QTest::newRow("a printer that can be lined up: how to measure the move")
        << pdfQueue() << QString()
        << QStringLiteral("Print the alignment page (Sheet ▸ Print Alignment Page) and hold it over a sheet of labels "
                          "against the light. Measure how far each + sits from the corner of its label, and move the "
                          "print by that much.");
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
        << OptionsOutcome{Status::OptionsNotAFile, printer, file, {}, NotAFile::What::Fifo}
        << notAFile.arg(file, QStringLiteral("a FIFO"));
    QTest::newRow("a link to nothing at the options file")
        << OptionsOutcome{Status::OptionsNotAFile, printer, file, {}, NotAFile::What::DanglingLink}
        << notAFile.arg(file, QStringLiteral("a link to nothing"));
    QTest::newRow("the server's options file, a directory: its own path")
        << OptionsOutcome{Status::OptionsNotAFile,
                          printer,
                          QStringLiteral("/etc/cups/lpoptions"),
                          {},
                          NotAFile::What::Directory}
        << notAFile.arg(QStringLiteral("/etc/cups/lpoptions"), QStringLiteral("a directory"));
}

void LineUpPlanTest::savingOutcomesAreWorded()
{
    QFETCH(OptionsOutcome, outcome);
    QTEST(offsetsMessage(outcome), "message");
}

QTEST_GUILESS_MAIN(LineUpPlanTest)
#include "tst_lineupplan.moc"
