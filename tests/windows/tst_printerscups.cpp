// SPDX-License-Identifier: GPL-3.0-or-later
// Quillet's printer and Several Labels from end to end: the window with the
// real CUPS printer and print server seam, against a CUPS server of the
// test's own whose default queue and a second one turn text into PDFs. A
// second queue chosen in Choose Printer takes the next job and the print
// system's default stays; each printer keeps its own sheet; a queue removed
// is said so and given up for the default; three copies of a full label go
// out as one job of one page with each copy inside its own label.

#include "platform/cupsprinter.h"
#include "platform/cupsprinterinfo.h"
#include "printing/labelpage.h"
#include "sheet/sheetgeometry.h"
#include "tests/cups/privatecups.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "views/entrylist.h"
#include "windows/chooseprinter.h"
#include "windows/mainwindow.h"
#include "windows/severallabels.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString defaultQueue = QStringLiteral("labels-pdf");
const QString secondQueue = QStringLiteral("labels-b");

// The text filter's grid on the test PPD's Letter page with page-top=18, at
// which a full label fits each of the nine: 10 characters per inch from the
// left margin, 6 lines per inch from the top one.
constexpr double leftMargin = 18.0;
constexpr double topMargin = 18.0;
constexpr double cellWidth = 7.2;
constexpr double lineHeight = 12.0;

QString lpstatDefault()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    lpstat.waitForFinished(10000);
    return QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
}

int newestJob(const QList<QueuedJob>& jobs)
{
    int newest = 0;
    for (const QueuedJob& job : jobs) {
        newest = std::max(newest, job.id);
    }
    return newest;
}

QString queueOf(const QList<QueuedJob>& jobs, int id)
{
    const auto found = std::find_if(jobs.begin(), jobs.end(), [id](const QueuedJob& job) { return job.id == id; });
    return found == jobs.end() ? QString() : found->printer;
}

// Every glyph of the PDF that prints something, with its box: the filter's
// font has no character map, so which glyph is a blank one is read from the
// page that was sent, by the glyph's line and cell.
struct Glyph {
    QChar character;
    QRectF box;
};

QList<Glyph> inkedGlyphs(const PrintedPdf& pdf, const QStringList& page)
{
    QList<Glyph> glyphs;
    for (const PrintedWord& word : pdf.words) {
        const qsizetype count = word.text.size();
        const double width = word.box.width() / static_cast<double>(count);
        const auto line = static_cast<qsizetype>(std::floor((word.box.top() - topMargin) / lineHeight));
        const auto first = static_cast<qsizetype>(std::lround((word.box.left() - leftMargin) / cellWidth));
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype cell = first + i;
            const QChar character =
                line >= 0 && line < page.size() && cell < page.at(line).size() ? page.at(line).at(cell) : QChar(u'?');
            if (character != QLatin1Char(' ')) {
                glyphs += Glyph{character, QRectF(word.box.left() + width * static_cast<double>(i), word.box.top(),
                                                  width, word.box.height())};
            }
        }
    }
    return glyphs;
}

qsizetype inkedCharacters(const QStringList& page)
{
    qsizetype count = 0;
    for (const QString& line : page) {
        count += line.size() - line.count(QLatin1Char(' '));
    }
    return count;
}

} // namespace

class PrintersCupsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondQueueTakesTheNextJobAndTheDefaultStays();
    void removedQueueFallsBackWithItsMessage();
    void threeCopiesOfAFullLabelInOnePass();

private:
    // Types a full label: a name of 20, ten entries, comments to the edge.
    void typeFullLabel();
    // Picks the row of `printer` in Choose Printer and presses Use This
    // Printer, or Use the Default Printer for an empty name.
    void choosePrinter(const QString& printer);
    // Clicks Print and gives the job the server made; 0 when none.
    int clickPrint();

    PrivateCups cups;
    std::unique_ptr<CupsPrinter> printer;
    std::unique_ptr<CupsPrinterInfo> info;
    std::unique_ptr<WindowFixture> fixture;
    std::unique_ptr<Main> window;
};

void PrintersCupsTest::initTestCase()
{
    QUILLET_START_PRIVATE_CUPS(cups, .pdfQueues = {defaultQueue, secondQueue}, .defaultQueue = defaultQueue,
                               .needs = Need::TextFilter | Need::PdfReader);
}

void PrintersCupsTest::init()
{
    failOnStrayWarnings();
    QUILLET_START_PRIVATE_CUPS(cups, .pdfQueues = {defaultQueue, secondQueue}, .defaultQueue = defaultQueue);
    // Lined up as Line Up would: a full label inside each of the nine.
    QVERIFY(cups.command(QStringLiteral("lpoptions"),
                         {QStringLiteral("-p"), defaultQueue, QStringLiteral("-o"), QStringLiteral("page-top=18")}));
    printer = std::make_unique<CupsPrinter>();
    info = std::make_unique<CupsPrinterInfo>();
    fixture = std::make_unique<WindowFixture>();
    window = std::make_unique<Main>(Platform{fixture->boxes, *printer, fixture->volumes, fixture->firstStart,
                                             fixture->sheet, *info, fixture->printerOffsets, fixture->printerChoice,
                                             fixture->directory.path(), fixture->catalogue});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void PrintersCupsTest::cleanup()
{
    window.reset();
    fixture.reset();
    QFile::remove(QDir::homePath() + QStringLiteral("/.cups/lpoptions"));
}

void PrintersCupsTest::typeFullLabel()
{
    QTest::keyClicks(window->ndisk, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    for (int i = 0; i < printLines; ++i) {
        window->files->addEntry(QStringLiteral("ENTRY%1").arg(i));
        QTest::keyClicks(window->txtcomm1.at(static_cast<std::size_t>(i)), QStringLiteral("remark of file%1").arg(i));
    }
}

void PrintersCupsTest::choosePrinter(const QString& chosen)
{
    window->mnuchooseprinter->trigger();
    auto* chooser = window->findChild<ChoosePrinter*>(QStringLiteral("ChoosePrinter"));
    QVERIFY(chooser != nullptr);
    auto* list = chooser->findChild<QListWidget*>(QStringLiteral("printerList"));
    QTRY_VERIFY_WITH_TIMEOUT(list->isEnabled(), 10000);
    if (chosen.isEmpty()) {
        chooser->findChild<QPushButton*>(QStringLiteral("defaultButton"))->click();
        return;
    }
    const QList<QListWidgetItem*> rows = list->findItems(chosen + QStringLiteral(" · "), Qt::MatchStartsWith);
    QCOMPARE(rows.size(), 1);
    list->setCurrentItem(rows.first());
    chooser->findChild<QPushButton*>(QStringLiteral("useButton"))->click();
}

int PrintersCupsTest::clickPrint()
{
    const int before = newestJob(cups.allJobs());
    window->cmdprint->click();
    const int after = newestJob(cups.allJobs());
    return after > before ? after : 0;
}

void PrintersCupsTest::secondQueueTakesTheNextJobAndTheDefaultStays()
{
    const QString defaultBefore = lpstatDefault();
    QVERIFY2(defaultBefore.endsWith(defaultQueue), qPrintable(defaultBefore));
    typeFullLabel();
    choosePrinter(secondQueue);
    QCOMPARE(fixture->printerChoice.kept, secondQueue);

    const int onSecond = clickPrint();
    QVERIFY(onSecond > 0);
    QCOMPARE(queueOf(cups.allJobs(), onSecond), secondQueue);
    QCOMPARE(lpstatDefault(), defaultBefore);
    // Each printer's tray its own sheet.
    QCOMPARE(fixture->sheet.others.value(secondQueue), QStringLiteral("100000000"));
    QVERIFY(fixture->sheet.text.isEmpty());

    choosePrinter({});
    QVERIFY(!window->Optlabel.at(0)->isUsed());
    const int onDefault = clickPrint();
    QCOMPARE(queueOf(cups.allJobs(), onDefault), defaultQueue);
    QCOMPARE(fixture->sheet.text, QStringLiteral("100000000"));
    QCOMPARE(fixture->sheet.others.value(secondQueue), QStringLiteral("100000000"));
    QCOMPARE(lpstatDefault(), defaultBefore);
}

void PrintersCupsTest::removedQueueFallsBackWithItsMessage()
{
    typeFullLabel();
    choosePrinter(secondQueue);
    QVERIFY(cups.command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), secondQueue}));
    QCOMPARE(clickPrint(), 0);
    QCOMPARE(fixture->boxes.shown.last().text,
             QStringLiteral("The printer labels-b is no longer there. Quillet prints on the default printer again.\r\n"
                            "The label was not printed."));
    QCOMPARE(fixture->printerChoice.kept, QString());
    QVERIFY(fixture->sheet.others.value(secondQueue).isEmpty());

    const int job = clickPrint();
    QCOMPARE(queueOf(cups.allJobs(), job), defaultQueue);
}

void PrintersCupsTest::threeCopiesOfAFullLabelInOnePass()
{
    typeFullLabel();
    window->Optlabel.at(1)->click(); // the middle left
    window->mnuseveral->trigger();
    auto* several = window->findChild<SeveralLabels*>(QStringLiteral("SeveralLabels"));
    QVERIFY(several != nullptr);
    several->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(3);
    const QList<Label> chosen = several->labels();
    QCOMPARE(chosen.size(), 3);
    QList<LabelPlace> places;
    for (const Label label : chosen) {
        places += label.pagePlace();
    }
    const QStringList page = mergedPage(window->labelJob(), places);

    const int before = newestJob(cups.allJobs());
    several->findChild<QPushButton*>(QStringLiteral("printButton"))->click();
    const int job = newestJob(cups.allJobs());
    QVERIFY(job > before);
    QCOMPARE(job, before + 1); // one job
    const QString file = cups.jobFile(job, QStringLiteral("pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(file), qPrintable(file), jobWait);

    const PrintedPdf pdf = printedWords(file);
    QVERIFY2(pdf.read, qPrintable(pdf.error));
    QCOMPARE(pdf.pages, 1);
    const QList<Glyph> glyphs = inkedGlyphs(pdf, page);
    LabelJob single = window->labelJob();
    QCOMPARE(glyphs.size(), 3 * inkedCharacters(labelPage(single)));
    QList<int> onLabel(Label::count, 0);
    for (const Glyph& glyph : glyphs) {
        const auto inside = std::find_if(chosen.begin(), chosen.end(), [&glyph](Label label) {
            return diskSheetLetter.labelBox(label).contains(glyph.box);
        });
        QVERIFY2(inside != chosen.end(), qPrintable(QStringLiteral("'%1' at (%2, %3) lies in none of the labels")
                                                        .arg(glyph.character)
                                                        .arg(glyph.box.left())
                                                        .arg(glyph.box.top())));
        ++onLabel[inside->index()];
    }
    for (const Label label : chosen) {
        QCOMPARE(onLabel.at(label.index()), static_cast<int>(inkedCharacters(labelPage(single))));
        QVERIFY(window->Optlabel.at(static_cast<std::size_t>(label.button()))->isUsed());
    }
}

QTEST_MAIN(PrintersCupsTest)
#include "tst_printerscups.moc"
