// SPDX-License-Identifier: GPL-3.0-or-later
// Printers nobody here wrote: driverless queues that CUPS made itself from
// the IPP attributes of printers simulated by its own ippeveprinter
// (tests/cups/*.attrs), as most printers appear today. Labels are printed as
// the program prints them (CupsPrinter, with what CupsPrinterInfo reads of
// the printer), and judged by the ink of what each printer received: the
// text filter's PDF, or the PWG raster CUPS made of it for a printer that
// takes no PDF.

#include "platform/cupsprinter.h"
#include "platform/cupsprinterinfo.h"
#include "printing/printcommand.h"
#include "sheet/alignmentpage.h"
#include "sheet/distance.h"
#include "sheet/sheetlayout.h"
#include "tests/cups/privatecups.h"
#include "tests/support/fulllabel.h"
#include "tests/support/receivedink.h"
#include "tests/support/warnings.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <functional>

using namespace quillet;
using namespace quillet::testing;

namespace {

struct SimulatedPrinter {
    const char* queue;
    const char* attributes; // in tests/cups/
};
// A4 by default with 3 mm margins, Letter too; it takes PDF.
constexpr SimulatedPrinter office{"office-a4", "a4-3mm.attrs"};
// Letter with 6.35 mm margins left and right, 4.23 mm top and bottom, or
// none (Letter.Borderless); it takes PDF.
constexpr SimulatedPrinter photo{"photo-letter", "letter-borderless.attrs"};
// Letter by default with 4.23 mm margins, A4 too; PWG raster at 300 dpi only.
constexpr SimulatedPrinter raster{"raster-300dpi", "pwg-300dpi.attrs"};
constexpr std::array<const SimulatedPrinter*, 3> printers{&office, &photo, &raster};

QString queueOf(const SimulatedPrinter& printer) { return QString::fromLatin1(printer.queue); }

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2)-(%3, %4) pt").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

QString describe(QSizeF size) { return QStringLiteral("%1 × %2 pt").arg(size.width()).arg(size.height()); }

// A distance as the alignment page words it ("4.4 mm right and", "2.0 mm up
// from"), in points right or down; none when the words are not so.
std::optional<double> wordedDistance(const QString& words)
{
    static const QRegularExpression worded(QStringLiteral(R"(^(\S+) mm (right|left|down|up) (and|from)$)"));
    const QRegularExpressionMatch found = worded.match(words.trimmed());
    bool number = false;
    const double value = QLocale().toDouble(found.captured(1), &number);
    if (!found.hasMatch() || !number) {
        return std::nullopt;
    }
    const bool back = found.captured(2) == QLatin1String("left") || found.captured(2) == QLatin1String("up");
    return (back ? -value : value) * pointsPerMillimetre;
}

} // namespace

Q_DECLARE_METATYPE(const SimulatedPrinter*)

class DriverlessTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { failOnStrayWarnings(); }
    void fullLabelInkAgreesWithTheVerdict_data();
    void fullLabelInkAgreesWithTheVerdict();
    void borderlessAlignmentPageSaysWhereItsMarksAre();

private:
    // Prints as the program does, through CupsPrinter to `printer`, and
    // reads as ink the one document the printer received for it once the
    // job has completed; no pages, with the error, when any step fails.
    RasterPages printedOn(const SimulatedPrinter& printer, const std::function<PrintOutcome(Printer&)>& print,
                          int pdfDpi = 288);

    PrivateCups cups;
};

void DriverlessTest::initTestCase()
{
    QUILLET_START_PRIVATE_CUPS(cups, .needs = Need::TextFilter | Need::Driverless | Need::Rasteriser);
    for (const SimulatedPrinter* printer : printers) {
        QVERIFY2(cups.addDriverlessQueue(queueOf(*printer), QString::fromLatin1(printer->attributes)),
                 qPrintable(cups.error()));
    }
}

RasterPages DriverlessTest::printedOn(const SimulatedPrinter& printer,
                                      const std::function<PrintOutcome(Printer&)>& print, int pdfDpi)
{
    CupsPrinter cupsPrinter;
    cupsPrinter.setDestination(queueOf(printer));
    const qsizetype before = cups.received(queueOf(printer)).size();
    const PrintOutcome outcome = print(cupsPrinter);
    RasterPages none;
    if (!outcome.accepted()) {
        none.error = printMessage(outcome);
        return none;
    }
    if (!cups.waitForCompleted(outcome.jobId)) {
        none.error = QStringLiteral("job %1 did not complete").arg(outcome.jobId);
        return none;
    }
    const QStringList received = cups.received(queueOf(printer));
    if (received.size() != before + 1) {
        none.error = QStringLiteral("the printer received %1 documents for one job").arg(received.size() - before);
        return none;
    }
    return receivedPages(received.last(), pdfDpi);
}

void DriverlessTest::fullLabelInkAgreesWithTheVerdict_data()
{
    QTest::addColumn<const SimulatedPrinter*>("printer");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("inkInside");
    for (const SimulatedPrinter* printer : printers) {
        for (const Label label : Label::all()) {
            // At 3 mm margins the centre labels' text starts 202.9 pt from
            // the paper's left edge, its first glyph's ink 1.25 pt further:
            // left of the label, which starts at 207 pt. At 4.23 mm the
            // cells start 0.6 pt left of it and the ink 0.6 pt inside.
            const bool inside = !(printer == &office && label.column() == 1);
            QTest::addRow("%s, %s", printer->queue, qPrintable(label.spokenName()))
                << printer << label.index() << inside;
        }
    }
}

// A full label on each of the nine labels, each its own job: the page goes
// out on the sheet's paper, its ink lies inside its label or not as the
// printer's margins put it, and the Preview's verdict for the same job says
// the same.
void DriverlessTest::fullLabelInkAgreesWithTheVerdict()
{
    QFETCH(const SimulatedPrinter*, printer);
    QFETCH(int, index);
    QFETCH(bool, inkInside);
    const Label label = *Label::fromIndex(index);
    const LabelJob job = fullLabel(label.pageColumn(), label.pageLine());

    CupsPrinterInfo info;
    info.setDestination(queueOf(*printer));
    const PrinterGeometry geometry = info.geometry();
    QVERIFY2(!geometry.unknown, qPrintable(printerLine(geometry)));
    const SheetLayout layout = layOutOnSheet(labelPage(job), geometry, label);

    const RasterPages received = printedOn(*printer, [&job](Printer& to) { return printLabel(to, job); });
    QVERIFY2(received.read, qPrintable(received.error));
    QCOMPARE(received.pages.size(), 1);
    const RasterPage& page = received.pages.first();
    const QRectF ink = inkBox(page);
    QVERIFY(!ink.isEmpty());

    // Every way the row fails, told at once.
    QStringList faults;
    const QSizeF paper = pageSize(page);
    if (std::abs(paper.width() - diskSheetLetter.paper.width()) >= 1.0
        || std::abs(paper.height() - diskSheetLetter.paper.height()) >= 1.0) {
        faults.append(QStringLiteral("printed on %1, not the sheet's Letter").arg(describe(paper)));
    }
    const QRectF box = diskSheetLetter.labelBox(label);
    const bool inside = box.contains(ink);
    if (inside != inkInside) {
        faults.append(inside ? QStringLiteral("the ink is inside the label")
                             : QStringLiteral("the ink leaves the label"));
    }
    if ((layout.fit.verdict == Fit::Fits) != inside) {
        faults.append(QStringLiteral("the Preview's verdict is not the ink's"));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))
                                          + QStringLiteral(": the ink %1, the label %2; the Preview says \"%3\"")
                                                .arg(describe(ink), describe(box), fitSentence(layout.fit, geometry))));
}

// On the borderless printer with the user's media=Letter.Borderless, the
// filter prints to the paper's edges: each label's words on the alignment
// page say where its top-left "+" lies from the label's corner, and the ink
// of that "+" is there, within 0.2 mm.
void DriverlessTest::borderlessAlignmentPageSaysWhereItsMarksAre()
{
    QVERIFY2(cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-p"), queueOf(photo), QStringLiteral("-o"),
                                                        QStringLiteral("media=Letter.Borderless")}),
             qPrintable(cups.error()));
    const auto normalPaperAgain = qScopeGuard([this] {
        if (!cups.command(QStringLiteral("lpoptions"),
                          {QStringLiteral("-p"), queueOf(photo), QStringLiteral("-r"), QStringLiteral("media")})) {
            qWarning("%s", qPrintable(cups.error()));
        }
    });
    CupsPrinterInfo info;
    info.setDestination(queueOf(photo));
    const PrinterGeometry geometry = info.geometry();
    QVERIFY2(!geometry.unknown, qPrintable(printerLine(geometry)));
    const RasterPages received = printedOn(
        photo, [&geometry](Printer& to) { return printAlignmentPage(to, geometry); }, 720);
    QVERIFY2(received.read, qPrintable(received.error));
    QCOMPARE(received.pages.size(), 1);
    const RasterPage& page = received.pages.first();

    // Where the filter sets each "+" when it prints to the paper's edges:
    // the mark's cell with no margins, which holds its strokes' ink.
    PrinterGeometry edgeToEdge = geometry;
    edgeToEdge.margins = {};
    edgeToEdge.printable = {};
    const QStringList words = alignmentPage(geometry);
    QStringList faults;
    for (const Label label : Label::all()) {
        const int column = label.pageColumn() + alignmentWordsCell;
        const int line = label.pageLine() + alignmentWordsLine;
        const std::optional<double> right =
            wordedDistance(words.at(line + 1).mid(column, labelWidth - alignmentWordsCell));
        const std::optional<double> down =
            wordedDistance(words.at(line + 2).mid(column, labelWidth - alignmentWordsCell));
        QVERIFY2(right && down, qPrintable(words.at(line + 1) + words.at(line + 2)));

        const SheetLayout layout = layOutOnSheet(alignmentPage(edgeToEdge), edgeToEdge, label);
        const auto mark = std::find_if(layout.characters.cbegin(), layout.characters.cend(), [&](const auto& c) {
            return c.line == label.pageLine() + alignmentFirstLine && c.column == label.pageColumn();
        });
        QVERIFY(mark != layout.characters.cend());
        const std::optional<QPointF> cross = crossIn(page, mark->cell);
        QVERIFY2(cross, qPrintable(QStringLiteral("no ink in ") + describe(mark->cell)));
        const QPointF inked = *cross - diskSheetLetter.labelBox(label).topLeft();
        const QString numbers = QStringLiteral("%1: the page says %2, %3 mm, the + is at %4, %5 mm")
                                    .arg(label.questionName())
                                    .arg(*right / pointsPerMillimetre, 0, 'f', 2)
                                    .arg(*down / pointsPerMillimetre, 0, 'f', 2)
                                    .arg(inked.x() / pointsPerMillimetre, 0, 'f', 2)
                                    .arg(inked.y() / pointsPerMillimetre, 0, 'f', 2);
        qInfo("%s", qPrintable(numbers));
        if (std::abs(*right - inked.x()) > 0.2 * pointsPerMillimetre
            || std::abs(*down - inked.y()) > 0.2 * pointsPerMillimetre) {
            faults.append(numbers);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(DriverlessTest)
#include "tst_driverless.moc"
