// SPDX-License-Identifier: GPL-3.0-or-later
// The CUPS printer against a CUPS server of the test's own: the document
// reaches the queue byte for byte, a PDF queue puts the text where the layout
// says, and every failure says what went wrong and leaves no job behind; an
// options file that is not a file is told at once, and a print that hangs
// ends with the program.

#include "platform/cupsprinter.h"
#include "printing/labelpage.h"
#include "printing/printcommand.h"
#include "tests/cups/privatecups.h"
#include "tests/cups/silentserver.h"
#include "tests/support/warnings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cups/cups.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString rawQueue = QStringLiteral("labels");
const QString pdfQueue = QStringLiteral("labels-pdf");
const QString secondQueue = QStringLiteral("labels-b");

// The print system's default as `lpstat -d` tells it.
QString lpstatDefault()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    lpstat.waitForFinished(10000);
    return QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
}

// The queue that took job `id`; empty when the server has no such job.
QString queueOf(const QList<QueuedJob>& jobs, int id)
{
    const auto found = std::find_if(jobs.begin(), jobs.end(), [id](const QueuedJob& job) { return job.id == id; });
    return found == jobs.end() ? QString() : found->printer;
}

// The text filter's grid on the test PPD's Letter page: 10 characters per
// inch from the left margin, 6 lines per inch from the top margin.
constexpr double leftMargin = 18.0;
constexpr double topMargin = 36.0;
constexpr double cellWidth = 7.2;
constexpr double lineHeight = 12.0;

LabelJob sampleJob(int column, int line, const QString& name)
{
    LabelJob job;
    job.column = column;
    job.line = line;
    job.diskName = name;
    job.entries = {QStringLiteral("AUTOEXEC"), QStringLiteral("COMMAND"), QStringLiteral("CONFIG")};
    job.comments = {QStringLiteral("start-up"), {}, QStringLiteral("memory 640K"), QStringLiteral("only a note")};
    return job;
}

QString describe(const QList<QueuedJob>& jobs)
{
    QStringList lines;
    for (const QueuedJob& job : jobs) {
        lines += QStringLiteral("job %1 on %2 \"%3\" state %4").arg(job.id).arg(job.printer, job.title).arg(job.state);
    }
    return lines.join(QLatin1Char('\n'));
}

// Where each line of the page that is not blank must stand in a PDF of it,
// as "line L columns A to B": from its first letter to its end, the spaces
// after the last letter included, for the filter draws those as blank glyphs
// (only the spaces before the first letter it skips).
QStringList layoutLines(const QStringList& page)
{
    static const QRegularExpression printed(QStringLiteral("[^ ]"));
    QStringList lines;
    for (int line = 0; line < page.size(); ++line) {
        const qsizetype first = page.at(line).indexOf(printed);
        if (first >= 0) {
            lines += QStringLiteral("line %1 columns %2 to %3").arg(line).arg(first).arg(page.at(line).size());
        }
    }
    return lines;
}

// The same for a PDF, from the boxes pdftotext finds for its words (the words
// themselves are unreadable: the filter's font has no character map), and
// its number of pages. A word off the character grid is told as such.
QStringList pdfLines(const QString& pdf, int& pages)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    tool.waitForFinished(30000);
    const QString boxes = QString::fromLatin1(tool.readAllStandardOutput());
    pages = static_cast<int>(boxes.count(QStringLiteral("<page ")));

    QMap<int, std::pair<int, int>> extents; // line -> first and end column
    QStringList offGrid;
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)")re"));
    for (const QRegularExpressionMatch& box : word.globalMatch(boxes)) {
        const double from = (box.captured(1).toDouble() - leftMargin) / cellWidth;
        const double to = (box.captured(3).toDouble() - leftMargin) / cellWidth;
        if (std::abs(from - std::round(from)) > 0.02) {
            offGrid += QStringLiteral("off the grid at x ") + box.captured(1);
            continue;
        }
        const int line = static_cast<int>(std::floor((box.captured(2).toDouble() - topMargin) / lineHeight));
        const int first = static_cast<int>(std::round(from));
        const int end = static_cast<int>(std::round(to));
        auto found = extents.find(line);
        if (found == extents.end()) {
            extents.insert(line, {first, end});
        } else {
            found->first = std::min(found->first, first);
            found->second = std::max(found->second, end);
        }
    }
    QStringList lines;
    for (auto it = extents.cbegin(); it != extents.cend(); ++it) {
        lines += QStringLiteral("line %1 columns %2 to %3").arg(it.key()).arg(it->first).arg(it->second);
    }
    return lines + offGrid;
}

enum class Failure { NoServer, NoDefault, DefaultGone, Refusing, CutOffOnTheWay };

} // namespace

Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(quillet::PrintOutcome::Status)

class CupsPrinterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void documentArrivesByteForByte_data();
    void documentArrivesByteForByte();
    void twoPrintsMakeTwoJobsOfTheSameText();
    void pdfQueuePutsTheTextOnTheLayoutsGrid_data();
    void pdfQueuePutsTheTextOnTheLayoutsGrid();
    void userCalibrationInLpoptionsApplies();
    void failureSaysWhatAndLeavesNoJob_data();
    void failureSaysWhatAndLeavesNoJob();
    void destinationSetTakesTheJobsAndTheDefaultStays();
    void destinationGoneIsToldAndNothingSent();
    void pausedPrinterKeepsTheJobUntilResumed();
    void silentServerIsToldWhileTheCallerGoesOn();
    void fifoForOptionsFileIsToldAtOnce();
    void quittingEndsAHangingPrintAtOnce();

private:
    bool restartWith(const QStringList& directives);

    PrivateCups cups;
    bool limited = false; // running with extra directives
    CupsPrinter printer;
};

void CupsPrinterTest::initTestCase()
{
    QUILLET_START_PRIVATE_CUPS(cups, .rawQueues = {rawQueue, secondQueue}, .pdfQueues = {pdfQueue});
}

void CupsPrinterTest::init()
{
    failOnStrayWarnings();
    QUILLET_START_PRIVATE_CUPS(cups, .defaultQueue = rawQueue);
}

// Whatever a test broke, the next one finds the server running as first
// set up, its raw queue enabled and accepting, and no lpoptions.
void CupsPrinterTest::cleanup()
{
    QFile::remove(QDir::homePath() + QStringLiteral("/.cups/lpoptions"));
    if (!cups.isRunning() || limited) {
        restartWith({});
    }
    cups.addRawQueue(rawQueue);
    cups.addRawQueue(secondQueue);
    printer.setDestination({});
    for (const QueuedJob& job : cups.activeJobs()) {
        cups.command(QStringLiteral("cancel"), {QString::number(job.id)});
    }
}

bool CupsPrinterTest::restartWith(const QStringList& directives)
{
    cups.stop();
    cups.setDirectives(directives);
    limited = !directives.isEmpty();
    return cups.start();
}

void CupsPrinterTest::documentArrivesByteForByte_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("name");
    QTest::newRow("top left") << 0 << 3 << QStringLiteral("SYSTEM");
    // 41 lines of one space before the name: none may be lost or merged.
    QTest::newRow("bottom centre") << 27 << 39 << QStringLiteral("BACKUP 3 OF 7");
    QTest::newRow("middle right, name in UTF-8") << 55 << 21 << QStringLiteral("Éléments – ½ “Ÿ”");
}

void CupsPrinterTest::documentArrivesByteForByte()
{
    QFETCH(int, column);
    QFETCH(int, line);
    QFETCH(QString, name);
    const LabelJob job = sampleJob(column, line, name);
    const QByteArray document = labelDocument(labelPage(job));

    const PrintOutcome outcome = printLabel(printer, job);
    QCOMPARE(outcome.status, PrintOutcome::Status::Printed);
    QCOMPARE(printMessage(outcome), QString());
    QVERIFY(outcome.jobId > 0);

    QCOMPARE(cups.printedText(outcome.jobId), document);
    const QList<QueuedJob> all = cups.allJobs();
    const auto printed =
        std::find_if(all.begin(), all.end(), [&](const QueuedJob& j) { return j.id == outcome.jobId; });
    QVERIFY(printed != all.end());
    QCOMPARE(printed->printer, rawQueue);
    QCOMPARE(printed->title, QStringLiteral("Quillet label ") + name);
}

void CupsPrinterTest::twoPrintsMakeTwoJobsOfTheSameText()
{
    const LabelJob job = sampleJob(27, 39, QStringLiteral("TWICE"));
    const PrintOutcome first = printLabel(printer, job);
    const PrintOutcome second = printLabel(printer, job);
    QCOMPARE(first.status, PrintOutcome::Status::Printed);
    QCOMPARE(second.status, PrintOutcome::Status::Printed);
    QVERIFY(second.jobId != first.jobId);
    const QByteArray text = cups.printedText(first.jobId);
    QCOMPARE(cups.printedText(second.jobId), text);
    QCOMPARE(text, labelDocument(labelPage(job)));
}

void CupsPrinterTest::pdfQueuePutsTheTextOnTheLayoutsGrid_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("nameColumn"); // a 20-letter name, centred with a half cell rounded to even
    QTest::newRow("bottom right") << 55 << 39 << 58;
    QTest::newRow("bottom centre") << 27 << 39 << 30;
    QTest::newRow("top left") << 0 << 3 << 2;
}

void CupsPrinterTest::pdfQueuePutsTheTextOnTheLayoutsGrid()
{
    QUILLET_START_PRIVATE_CUPS(cups, .defaultQueue = pdfQueue, .needs = Need::PdfReader);
    QFETCH(int, column);
    QFETCH(int, line);
    QFETCH(int, nameColumn);
    // A name of full width, and an entry of nine letters whose comment
    // follows after one space: the right label reaches the 80th column.
    LabelJob job = sampleJob(column, line, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    job.entries.at(3) = QStringLiteral("LONGENTRY");
    job.comments.at(9) = QStringLiteral("FIFTEEN LETTERS");
    const QStringList page = labelPage(job);

    const PrintOutcome outcome = printLabel(printer, job);
    QCOMPARE(outcome.status, PrintOutcome::Status::Printed);
    const QString pdf = cups.jobFile(outcome.jobId, QStringLiteral("pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(pdf), qPrintable(cups.error()), jobWait);

    int pages = 0;
    const QStringList lines = pdfLines(pdf, pages);
    QCOMPARE(pages, 1);
    QCOMPARE(lines, layoutLines(page));
    // The name two lines below the label's top, centred; the last comment
    // reaching the label's right edge.
    QVERIFY(
        lines.contains(QStringLiteral("line %1 columns %2 to %3").arg(line + 2).arg(nameColumn).arg(nameColumn + 20)));
    QVERIFY(
        lines.contains(QStringLiteral("line %1 columns %2 to %3").arg(line + 13).arg(column + 10).arg(column + 25)));
}

void CupsPrinterTest::userCalibrationInLpoptionsApplies()
{
    QUILLET_START_PRIVATE_CUPS(cups, .defaultQueue = pdfQueue, .needs = Need::PdfReader);
    // An inch more on the left and half an inch more on top than the
    // printer's own margins.
    QVERIFY2(cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-o"), QStringLiteral("page-left=90"),
                                                        QStringLiteral("-o"), QStringLiteral("page-top=72")}),
             qPrintable(cups.error()));
    const LabelJob job = sampleJob(0, 3, QStringLiteral("MOVED"));
    const PrintOutcome outcome = printLabel(printer, job);
    QCOMPARE(outcome.status, PrintOutcome::Status::Printed);
    const QString pdf = cups.jobFile(outcome.jobId, QStringLiteral("pdf"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), jobWait);

    int pages = 0;
    const QStringList lines = pdfLines(pdf, pages);
    QCOMPARE(pages, 1);
    // The name at line 5, columns 10 to 15 of the layout, moved by 72 pt
    // (10 cells) and 36 pt (3 lines).
    QVERIFY2(lines.contains(QStringLiteral("line 8 columns 20 to 25")), qPrintable(lines.join(QLatin1Char('\n'))));
}

void CupsPrinterTest::failureSaysWhatAndLeavesNoJob_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<PrintOutcome::Status>("status");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no server running") << Failure::NoServer << PrintOutcome::Status::NoServer
                                       << QStringLiteral("no print server is running at ") << QString();
    QTest::newRow("no default printer") << Failure::NoDefault << PrintOutcome::Status::NoDefaultPrinter
                                        << QStringLiteral("no default printer was found")
                                        << QStringLiteral("No default destination.");
    QTest::newRow("default in lpoptions deleted")
        << Failure::DefaultGone << PrintOutcome::Status::NoDefaultPrinter
        << QStringLiteral("no default printer was found") << QStringLiteral("default destination that does not exist");
    QTest::newRow("printer refusing jobs")
        << Failure::Refusing << PrintOutcome::Status::NotAccepting
        << QStringLiteral("the printer labels is not accepting jobs") << QStringLiteral("is not accepting jobs.");
    QTest::newRow("job cut off on the way")
        << Failure::CutOffOnTheWay << PrintOutcome::Status::FailedOnTheWay
        << QStringLiteral("the job to labels failed on the way and was cancelled") << QString();
}

void CupsPrinterTest::failureSaysWhatAndLeavesNoJob()
{
    QFETCH(Failure, failure);
    QFETCH(PrintOutcome::Status, status);
    QFETCH(QString, what);
    QFETCH(QString, reason);
    QByteArray document = labelDocument(labelPage(sampleJob(0, 3, QStringLiteral("FAILS"))));
    const QString gone = QStringLiteral("gone");

    switch (failure) {
    case Failure::NoServer: cups.stop(); break;
    case Failure::NoDefault: QVERIFY(cups.command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), rawQueue})); break;
    case Failure::DefaultGone:
        QVERIFY2(cups.addRawQueue(gone), qPrintable(cups.error()));
        QVERIFY(cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-d"), gone}));
        QVERIFY(cups.command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), gone}));
        break;
    case Failure::Refusing: QVERIFY(cups.command(QStringLiteral("cupsreject"), {rawQueue})); break;
    case Failure::CutOffOnTheWay:
        // The server takes the job but no document this long.
        QVERIFY2(restartWith({QStringLiteral("LimitRequestBody 8192")}), qPrintable(cups.error()));
        document = QByteArray(64 * 1024, 'x');
        break;
    }

    const QList<QueuedJob> before = cups.isRunning() ? cups.allJobs() : QList<QueuedJob>();
    const PrintOutcome outcome = printer.print(QStringLiteral("Quillet label FAILS"), document);
    QCOMPARE(outcome.status, status);
    QVERIFY(!outcome.accepted());
    // Worded as the user reads it.
    const QString message = printMessage(outcome);
    QVERIFY2(message.contains(QStringLiteral("The label was not printed: ") + what), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("\r\nThe print system said: ")), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(!message.endsWith(QStringLiteral("said: ")), qPrintable(message));

    if (failure == Failure::CutOffOnTheWay) {
        // The job was made, then cancelled.
        const QList<QueuedJob> after = cups.allJobs();
        QCOMPARE(after.size(), before.size() + 1);
        const auto made = std::max_element(after.begin(), after.end(),
                                           [](const QueuedJob& a, const QueuedJob& b) { return a.id < b.id; });
        QCOMPARE(made->state, static_cast<int>(IPP_JSTATE_CANCELED));
        QVERIFY(!QFile::exists(cups.jobFile(made->id)));
    }
    if (!cups.isRunning()) {
        QVERIFY2(cups.start(), qPrintable(cups.error()));
    }
    const QList<QueuedJob> active = cups.activeJobs();
    QVERIFY2(active.isEmpty(), qPrintable(describe(active)));
}

// Another queue, and an instance of it, take the jobs once set; the print
// system's default is not changed, and is printed on again once none is set.
void CupsPrinterTest::destinationSetTakesTheJobsAndTheDefaultStays()
{
    const QString defaultBefore = lpstatDefault();
    QVERIFY(defaultBefore.endsWith(rawQueue));
    const LabelJob job = sampleJob(27, 21, QStringLiteral("SECOND"));

    printer.setDestination(secondQueue);
    const PrintOutcome second = printLabel(printer, job);
    QCOMPARE(second.status, PrintOutcome::Status::Printed);
    QCOMPARE(second.printer, secondQueue);
    QCOMPARE(cups.printedText(second.jobId), labelDocument(labelPage(job)));
    QCOMPARE(queueOf(cups.allJobs(), second.jobId), secondQueue);

    QVERIFY(cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-p"), secondQueue + QStringLiteral("/wide"),
                                                       QStringLiteral("-o"), QStringLiteral("job-priority=60")}));
    printer.setDestination(secondQueue + QStringLiteral("/wide"));
    const PrintOutcome instance = printLabel(printer, job);
    QCOMPARE(instance.status, PrintOutcome::Status::Printed);
    QCOMPARE(queueOf(cups.allJobs(), instance.jobId), secondQueue);

    printer.setDestination({});
    const PrintOutcome back = printLabel(printer, job);
    QCOMPARE(queueOf(cups.allJobs(), back.jobId), rawQueue);
    QCOMPARE(lpstatDefault(), defaultBefore);
}

void CupsPrinterTest::destinationGoneIsToldAndNothingSent()
{
    QVERIFY(cups.command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), secondQueue}));
    printer.setDestination(secondQueue);
    const QList<QueuedJob> before = cups.allJobs();
    const PrintOutcome outcome = printLabel(printer, sampleJob(0, 3, QStringLiteral("GONE")));
    QCOMPARE(outcome.status, PrintOutcome::Status::PrinterGone);
    QCOMPARE(outcome.printer, secondQueue);
    QCOMPARE(cups.allJobs().size(), before.size());
}

void CupsPrinterTest::pausedPrinterKeepsTheJobUntilResumed()
{
    QVERIFY(cups.command(QStringLiteral("cupsdisable"), {rawQueue}));
    const QByteArray document = labelDocument(labelPage(sampleJob(55, 39, QStringLiteral("WAITS"))));

    const PrintOutcome outcome = printer.print(QStringLiteral("Quillet label WAITS"), document);
    QCOMPARE(outcome.status, PrintOutcome::Status::Held);
    QVERIFY(outcome.jobId > 0);
    QCOMPARE(printMessage(outcome),
             QStringLiteral("The label is waiting in the queue of labels: the printer is paused.\r\n"
                            "It prints when the printer is resumed (cupsenable labels)."));
    const QList<QueuedJob> active = cups.activeJobs();
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.first().id, outcome.jobId);
    QVERIFY(!QFile::exists(cups.jobFile(outcome.jobId)));

    QVERIFY(cups.command(QStringLiteral("cupsenable"), {rawQueue}));
    QCOMPARE(cups.printedText(outcome.jobId), document);
}

// A server that takes the connection and never answers: the print gives up
// after its timeout and says so, and the caller's event loop runs meanwhile.
void CupsPrinterTest::silentServerIsToldWhileTheCallerGoesOn()
{
    const SilentServerInUse silent;
    QVERIFY(silent.listening());
    const QByteArray server = silent.address();
    int ticks = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticking.start(50);
    CupsPrinter impatient(1000);
    QElapsedTimer clock;
    clock.start();
    const PrintOutcome outcome = impatient.print(QStringLiteral("Quillet label SILENT"), QByteArray("SILENT\n"));
    const qint64 took = clock.elapsed();

    QCOMPARE(outcome.status, PrintOutcome::Status::NoAnswer);
    QCOMPARE(outcome.server, QString::fromLatin1(server));
    QVERIFY2(printMessage(outcome).startsWith(QStringLiteral("The print server does not answer (")
                                              + QString::fromLatin1(server) + QStringLiteral(").")),
             qPrintable(printMessage(outcome)));
    QVERIFY2(took < 10000, qPrintable(QString::number(took)));
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks))); // about 20 in one second
}

// libcups would wait for ever for a writer of the FIFO; the print asks it
// nothing and says why, with a timeout of a minute.
void CupsPrinterTest::fifoForOptionsFileIsToldAtOnce()
{
    const int jobs = static_cast<int>(cups.allJobs().size());
    const QString fifo = QDir::homePath() + QStringLiteral("/.cups/lpoptions");
    QVERIFY(QDir().mkpath(QDir::homePath() + QStringLiteral("/.cups")));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    CupsPrinter patient(60000);
    QElapsedTimer clock;
    clock.start();
    const PrintOutcome outcome = printLabel(patient, sampleJob(0, 3, QStringLiteral("FIFO")));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(outcome.status, PrintOutcome::Status::OptionsNotAFile);
    QVERIFY(!outcome.accepted());
    QCOMPARE(printMessage(outcome), QStringLiteral("The label was not printed: your printer options file ") + fifo
                                        + QStringLiteral(" is a FIFO, not a file. Quillet cannot read it; remove it "
                                                         "or make it a file."));
    QVERIFY(QFile::remove(fifo));
    QCOMPARE(cups.allJobs().size(), jobs);
}

// Told to quit while the print waits on a server that never answers, with a
// timeout of a minute: the print returns within a second, not printed.
void CupsPrinterTest::quittingEndsAHangingPrintAtOnce()
{
    PrintOutcome outcome;
    qint64 returnedAfter = -1;
    {
        const SilentServerInUse silent;
        QVERIFY(silent.listening());
        CupsPrinter patient(60000);
        returnedAfter = msFromQuitToReturn(
            [&] { outcome = patient.print(QStringLiteral("Quillet label HANGS"), QByteArray("HANGS\n")); });
    }
    QVERIFY2(returnedAfter >= 0 && returnedAfter < 1000, qPrintable(QString::number(returnedAfter)));
    QCOMPARE(outcome.status, PrintOutcome::Status::Cancelled);
    QVERIFY(!outcome.accepted());
}

QTEST_GUILESS_MAIN(CupsPrinterTest)
#include "tst_cupsprinter.moc"
