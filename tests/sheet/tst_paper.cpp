// SPDX-License-Identifier: GPL-3.0-or-later
// The printer's own paper, when it is not Letter: queues whose PPDs default
// to A4 and to Legal, and no options of the user's. The geometry read from
// the private print server names that paper with its size and margins, and
// the sheet model's verdict for a full label agrees with the PDF the standard
// text filter makes of it, on each of the nine labels.

#include "platform/cupsprinter.h"
#include "platform/cupsprinterinfo.h"
#include "printing/printcommand.h"
#include "sheet/sheetlayout.h"
#include "tests/cups/privatecups.h"
#include "tests/support/fulllabel.h"
#include "tests/support/warnings.h"

#include <QFile>
#include <QTest>
#include <algorithm>

using namespace quillet;
using namespace quillet::testing;

namespace {

// tests/cups/papers.ppd.in's imageable areas: A4 "20 30 575.28 829.89",
// Legal "18 24 594 990".
struct Paper {
    const char* name;
    QSizeF size;
    QMarginsF margins; // left, top, right, bottom
};
constexpr Paper a4{"A4", {595.28, 841.89}, {20, 12, 20, 30}};
constexpr Paper legal{"Legal", {612, 1008}, {18, 18, 18, 24}};

QString queueOf(const Paper& paper) { return QString::fromLatin1(paper.name).toLower() + QStringLiteral("-pdf"); }

bool near(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) < 0.05 && std::abs(a.height() - b.height()) < 0.05;
}

bool near(QMarginsF a, QMarginsF b)
{
    return std::abs(a.left() - b.left()) < 0.05 && std::abs(a.top() - b.top()) < 0.05
           && std::abs(a.right() - b.right()) < 0.05 && std::abs(a.bottom() - b.bottom()) < 0.05;
}

// The printed words' verdict: one page, and every glyph inside the label. A
// glyph's box reaches 0.84 pt below its cell (the font's descent), which the
// model's cells do not.
Fit printedFit(const PrintedPdf& pdf, const QRectF& label)
{
    constexpr double descent = 1.0;
    const bool inside = std::all_of(pdf.words.cbegin(), pdf.words.cend(), [&label](const PrintedWord& word) {
        return word.page == 0 && word.box.left() >= label.left() && word.box.right() <= label.right()
               && word.box.top() >= label.top() && word.box.bottom() <= label.bottom() + descent;
    });
    return pdf.pages == 1 && inside ? Fit::Fits : Fit::DoesNotFit;
}

} // namespace

Q_DECLARE_METATYPE(const Paper*)
Q_DECLARE_METATYPE(Fit)

class PaperTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { failOnStrayWarnings(); }
    void geometryIsThePrintersOwnPaper_data();
    void geometryIsThePrintersOwnPaper();
    void verdictAgreesWithTheFilter_data();
    void verdictAgreesWithTheFilter();

private:
    PrivateCups cups;
    CupsPrinterInfo info;
    CupsPrinter printer;
};

void PaperTest::initTestCase()
{
    QUILLET_START_PRIVATE_CUPS(cups, .needs = Need::PdfReader);
    for (const Paper* paper : {&a4, &legal}) {
        QVERIFY2(cups.addPdfQueueOn(queueOf(*paper), QString::fromLatin1(paper->name)), qPrintable(cups.error()));
    }
}

void PaperTest::geometryIsThePrintersOwnPaper_data()
{
    QTest::addColumn<const Paper*>("paper");
    QTest::newRow("A4") << &a4;
    QTest::newRow("Legal") << &legal;
}

void PaperTest::geometryIsThePrintersOwnPaper()
{
    QFETCH(const Paper*, paper);
    QVERIFY2(cups.setDefault(queueOf(*paper)), qPrintable(cups.error()));
    const PrinterGeometry geometry = info.geometry();
    QVERIFY(!geometry.unknown);
    QCOMPARE(geometry.printer, queueOf(*paper));
    QCOMPARE(geometry.paperName, QString::fromLatin1(paper->name));
    QVERIFY2(near(geometry.paper, paper->size),
             qPrintable(QStringLiteral("%1 × %2").arg(geometry.paper.width()).arg(geometry.paper.height())));
    QVERIFY(near(geometry.printable, paper->margins));
    QVERIFY(near(geometry.margins, paper->margins));
    QVERIFY2(printerLine(geometry).startsWith(queueOf(*paper) + QStringLiteral(" · ") + QString::fromLatin1(paper->name)
                                              + QStringLiteral(" · ")),
             qPrintable(printerLine(geometry)));
}

void PaperTest::verdictAgreesWithTheFilter_data()
{
    QTest::addColumn<const Paper*>("paper");
    QTest::addColumn<int>("index");
    QTest::addColumn<Fit>("verdict");
    for (const Label label : Label::all()) {
        // A4 holds 77 cells a line: the right labels' lines wrap.
        QTest::addRow("A4, %s", qPrintable(label.spokenName()))
            << &a4 << label.index() << (label.column() == 2 ? Fit::DoesNotFit : Fit::Fits);
        QTest::addRow("Legal, %s", qPrintable(label.spokenName())) << &legal << label.index() << Fit::Fits;
    }
}

void PaperTest::verdictAgreesWithTheFilter()
{
    QFETCH(const Paper*, paper);
    QFETCH(int, index);
    QFETCH(Fit, verdict);
    QVERIFY2(cups.setDefault(queueOf(*paper)), qPrintable(cups.error()));
    const Label label = *Label::fromIndex(index);
    const LabelJob job = fullLabel(label.pageColumn(), label.pageLine());
    const SheetLayout layout = layOutOnSheet(labelPage(job), info.geometry(), label);
    QCOMPARE(layout.fit.verdict, verdict);

    const PrintOutcome outcome = printLabel(printer, job);
    QCOMPARE(outcome.status, PrintOutcome::Status::Printed);
    QVERIFY2(cups.waitForJobFile(outcome.jobId, QStringLiteral("pdf")), qPrintable(cups.jobFile(outcome.jobId)));
    const PrintedPdf pdf = printedWords(cups.jobFile(outcome.jobId, QStringLiteral("pdf")));
    QVERIFY2(pdf.read, qPrintable(pdf.error));
    QCOMPARE(printedFit(pdf, layout.label), verdict);

    // The name, the first word printed, starts where the model sets it.
    const auto name = std::find_if(layout.characters.cbegin(), layout.characters.cend(),
                                   [](const PlacedCharacter& c) { return c.character != QLatin1Char(' '); });
    QVERIFY(name != layout.characters.cend() && !pdf.words.isEmpty());
    const QPointF offBy = pdf.words.first().box.topLeft() - name->glyph.topLeft();
    QVERIFY2(std::abs(offBy.x()) <= 0.5 && std::abs(offBy.y()) <= 0.5,
             qPrintable(QStringLiteral("the name is %1, %2 pt off").arg(offBy.x()).arg(offBy.y())));
}

QTEST_GUILESS_MAIN(PaperTest)
#include "tst_paper.moc"
