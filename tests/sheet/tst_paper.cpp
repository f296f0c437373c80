// SPDX-License-Identifier: GPL-3.0-or-later
// The paper a label is printed on, through a private print server's text
// filter. A printer that takes Letter, the sheet's paper, is asked for it
// whatever its own default (queues defaulting to A4 and to Legal, one whose
// queue lists its A4 default among its options), and the geometry says so;
// the user's own media or PageSize option wins; a printer that takes no
// Letter prints on its own paper, and is named as such. In every case the
// PDF the filter makes is on the paper the geometry names, its text where
// the model puts it, and the model's verdict for a full label agrees with it
// on each of the nine labels.

#include "platform/cupsprinter.h"
#include "platform/cupsprinterinfo.h"
#include "printing/printcommand.h"
#include "sheet/sheetlayout.h"
#include "tests/cups/privatecups.h"
#include "tests/support/fulllabel.h"
#include "tests/support/warnings.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

using namespace quillet;
using namespace quillet::testing;

namespace {

// tests/cups/papers.ppd.in's imageable areas: Letter "18 36 594 756", A4
// "20 30 575.28 829.89".
const QSizeF letter(612, 792);
const QMarginsF letterMargins(18, 36, 18, 36);
const QSizeF a4(595.28, 841.89);
const QMarginsF a4Margins(20, 12, 20, 30);

const QString a4Queue = QStringLiteral("a4-pdf");
const QString legalQueue = QStringLiteral("legal-pdf");
// A4 by default and its A4 named as the queue's own media option, which
// libcups lists among the destination's options as it lists the user's.
const QString a4OptionQueue = QStringLiteral("a4-option-pdf");
// A4 and Legal only: no Letter.
const QString noLetterQueue = QStringLiteral("no-letter-pdf");

// papers.ppd.in without its Letter sizes, for a printer that takes none.
QByteArray noLetterPpd()
{
    QFile file(QStringLiteral(QUILLET_PAPERS_PPD_IN));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray ppd;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.contains(" Letter")) {
            ppd += line + '\n';
        }
    }
    return ppd.replace("@PAPER@", "A4");
}

bool near(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) < 0.5 && std::abs(a.height() - b.height()) < 0.5;
}

bool near(QMarginsF a, QMarginsF b)
{
    return std::abs(a.left() - b.left()) < 0.05 && std::abs(a.top() - b.top()) < 0.05
           && std::abs(a.right() - b.right()) < 0.05 && std::abs(a.bottom() - b.bottom()) < 0.05;
}

// The PDF's page size, as pdfinfo reads it; empty when it cannot.
QSizeF pageSize(const QString& pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {pdf});
    tool.waitForFinished(30000);
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch found = size.match(QString::fromLatin1(tool.readAllStandardOutput()));
    return found.hasMatch() ? QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble()) : QSizeF();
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

Q_DECLARE_METATYPE(Fit)

class PaperTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void jobIsOnThePaperTheGeometrySays_data();
    void jobIsOnThePaperTheGeometrySays();
    void verdictAgreesWithTheFilter_data();
    void verdictAgreesWithTheFilter();

private:
    // Prints `job` to `queue` as the program does; the PDF, or empty when
    // the job failed (the test has failed then).
    QString printedPdf(const QString& queue, const LabelJob& job);

    PrivateCups cups;
    CupsPrinterInfo info;
    CupsPrinter printer;
};

void PaperTest::initTestCase()
{
    QUILLET_START_PRIVATE_CUPS(cups, .needs = Need::PdfReader);
    QVERIFY2(cups.addPdfQueueOn(a4Queue, QStringLiteral("A4")), qPrintable(cups.error()));
    QVERIFY2(cups.addPdfQueueOn(legalQueue, QStringLiteral("Legal")), qPrintable(cups.error()));
    QVERIFY2(cups.addPdfQueueOn(a4OptionQueue, QStringLiteral("A4")), qPrintable(cups.error()));
    QVERIFY2(cups.command(QStringLiteral("lpadmin"), {QStringLiteral("-p"), a4OptionQueue, QStringLiteral("-o"),
                                                      QStringLiteral("media-default=iso_a4_210x297mm")}),
             qPrintable(cups.error()));
    const QString ppd = cups.outFolder() + QStringLiteral("/../no-letter.ppd");
    QFile file(ppd);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(noLetterPpd()) > 0);
    file.close();
    QVERIFY2(cups.command(QStringLiteral("lpadmin"),
                          {QStringLiteral("-p"), noLetterQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                           QStringLiteral("quillet-jobs:") + cups.outFolder(), QStringLiteral("-P"), ppd}),
             qPrintable(cups.error()));
}

void PaperTest::init() { failOnStrayWarnings(); }

void PaperTest::cleanup()
{
    for (const QString& queue : {a4Queue, legalQueue, a4OptionQueue, noLetterQueue}) {
        cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-x"), queue});
    }
}

QString PaperTest::printedPdf(const QString& queue, const LabelJob& job)
{
    printer.setDestination(queue);
    const PrintOutcome outcome = printLabel(printer, job);
    if (outcome.status != PrintOutcome::Status::Printed) {
        qWarning("%s", qPrintable(printMessage(outcome)));
        return {};
    }
    if (!cups.waitForJobFile(outcome.jobId, QStringLiteral("pdf"))) {
        qWarning("no PDF of job %d", outcome.jobId);
        return {};
    }
    return cups.jobFile(outcome.jobId, QStringLiteral("pdf"));
}

void PaperTest::jobIsOnThePaperTheGeometrySays_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QStringList>("options"); // the user's own, for the queue
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QString>("said"); // the Printer line's paper
    QTest::newRow("an A4 printer is asked for Letter")
        << a4Queue << QStringList() << letter << letterMargins
        << QStringLiteral("Letter (the sheet; the printer's own paper is A4)");
    QTest::newRow("a Legal printer is asked for Letter")
        << legalQueue << QStringList() << letter << letterMargins
        << QStringLiteral("Letter (the sheet; the printer's own paper is Legal)");
    QTest::newRow("the queue's own media option is its default, not the user's")
        << a4OptionQueue << QStringList() << letter << letterMargins
        << QStringLiteral("Letter (the sheet; the printer's own paper is A4)");
    QTest::newRow("the user's own media wins") << a4Queue << QStringList{QStringLiteral("media=A4")} << a4 << a4Margins
                                               << QStringLiteral("A4 (your own media option; the sheet is Letter)");
    QTest::newRow("the user's own PageSize wins, over a media too")
        << a4Queue << QStringList{QStringLiteral("PageSize=Legal"), QStringLiteral("media=A4")} << QSizeF(612, 1008)
        << QMarginsF(18, 18, 18, 24) << QStringLiteral("Legal (your own PageSize option; the sheet is Letter)");
    QTest::newRow("the user's own Letter is said so")
        << a4Queue << QStringList{QStringLiteral("media=na_letter_8.5x11in")} << letter << letterMargins
        << QStringLiteral("Letter (your own media option)");
    QTest::newRow("the user's borderless Letter, to every edge")
        << a4Queue << QStringList{QStringLiteral("media=Letter.Borderless")} << letter << QMarginsF()
        << QStringLiteral("Letter borderless (your own media option)");
    QTest::newRow("a borderless variant by another name is no choice: Letter")
        << a4Queue << QStringList{QStringLiteral("media=Letter.Fullbleed")} << letter << letterMargins
        << QStringLiteral("Letter (the sheet; the printer's own paper is A4)");
    QTest::newRow("a paper the printer lacks is no choice: Letter")
        << legalQueue << QStringList{QStringLiteral("media=Napkin")} << letter << letterMargins
        << QStringLiteral("Letter (the sheet; the printer's own paper is Legal)");
    QTest::newRow("a printer without Letter prints on its own paper")
        << noLetterQueue << QStringList() << a4 << a4Margins
        << QStringLiteral("A4 (the printer takes no Letter, the sheet's paper)");
    QTest::newRow("a printer without Letter has no borderless one either")
        << noLetterQueue << QStringList{QStringLiteral("media=Letter.Borderless")} << a4 << a4Margins
        << QStringLiteral("A4 (the printer takes no Letter, the sheet's paper)");
}

void PaperTest::jobIsOnThePaperTheGeometrySays()
{
    QFETCH(QString, queue);
    QFETCH(QStringList, options);
    QFETCH(QSizeF, paper);
    QFETCH(QMarginsF, margins);
    QFETCH(QString, said);
    if (!options.isEmpty()) {
        QStringList arguments{QStringLiteral("-p"), queue};
        for (const QString& option : options) {
            arguments << QStringLiteral("-o") << option;
        }
        QVERIFY2(cups.command(QStringLiteral("lpoptions"), arguments), qPrintable(cups.error()));
    }

    info.setDestination(queue);
    const PrinterGeometry geometry = info.geometry();
    QVERIFY(!geometry.unknown);
    QVERIFY2(near(geometry.paper, paper),
             qPrintable(QStringLiteral("%1 × %2").arg(geometry.paper.width()).arg(geometry.paper.height())));
    QVERIFY(near(geometry.margins, margins));
    const QString line = printerLine(geometry, QLocale::c());
    QVERIFY2(line.startsWith(queue + QStringLiteral(" · ") + said + QStringLiteral(" · margins ")), qPrintable(line));

    // The job is on that paper, its text where the model sets it.
    const Label label;
    const LabelJob job = fullLabel(label.pageColumn(), label.pageLine());
    const QString pdf = printedPdf(queue, job);
    QVERIFY(!pdf.isEmpty());
    QVERIFY2(near(pageSize(pdf), paper), qPrintable(pdf));
    const PrintedPdf words = printedWords(pdf);
    QVERIFY2(words.read && !words.words.isEmpty(), qPrintable(words.error));
    const SheetLayout layout = layOutOnSheet(labelPage(job), geometry, label);
    const auto name = std::find_if(layout.characters.cbegin(), layout.characters.cend(),
                                   [](const PlacedCharacter& c) { return c.character != QLatin1Char(' '); });
    QVERIFY(name != layout.characters.cend());
    const QPointF offBy = words.words.first().box.topLeft() - name->glyph.topLeft();
    QVERIFY2(std::abs(offBy.x()) <= 0.5 && std::abs(offBy.y()) <= 0.5,
             qPrintable(QStringLiteral("the name is %1, %2 pt off").arg(offBy.x()).arg(offBy.y())));
}

void PaperTest::verdictAgreesWithTheFilter_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("index");
    QTest::addColumn<Fit>("verdict");
    for (const Label label : Label::all()) {
        // Letter's 0.5 in top margin puts every label's last line below it.
        QTest::addRow("an A4 printer, on Letter, %s", qPrintable(label.spokenName()))
            << a4Queue << label.index() << Fit::DoesNotFit;
        // A4 holds 77 cells a line: the right labels' lines wrap.
        QTest::addRow("a printer without Letter, on A4, %s", qPrintable(label.spokenName()))
            << noLetterQueue << label.index() << (label.column() == 2 ? Fit::DoesNotFit : Fit::Fits);
    }
}

void PaperTest::verdictAgreesWithTheFilter()
{
    QFETCH(QString, queue);
    QFETCH(int, index);
    QFETCH(Fit, verdict);
    info.setDestination(queue);
    const Label label = *Label::fromIndex(index);
    const LabelJob job = fullLabel(label.pageColumn(), label.pageLine());
    const SheetLayout layout = layOutOnSheet(labelPage(job), info.geometry(), label);
    QCOMPARE(layout.fit.verdict, verdict);

    const QString pdf = printedPdf(queue, job);
    QVERIFY(!pdf.isEmpty());
    const PrintedPdf words = printedWords(pdf);
    QVERIFY2(words.read, qPrintable(words.error));
    QCOMPARE(printedFit(words, layout.label), verdict);
}

QTEST_GUILESS_MAIN(PaperTest)
#include "tst_paper.moc"
