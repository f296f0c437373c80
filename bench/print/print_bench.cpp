// SPDX-License-Identifier: GPL-3.0-or-later
// How long printing a label takes, from the answer Yes to the job accepted
// by the print server.
//
// A private CUPS server (the tests' own, tests/cups/privatecups.h) with one
// raw queue, the default, keeping each job in a file. Each round, in turns:
//   window       what the user waits for: the window Main over the real
//                QuilletPrinter and CupsPrinter and a real catalogue in a
//                folder of its own, Print clicked and its real message
//                boxes answered as soon as they are on the screen (the
//                reminder's OK, the question's Yes); timed from Yes until
//                the handler has returned (the job accepted, handed to the
//                catalogue, the next label chosen) and the window has drawn
//                what changed. Each
//                round prints the same bottom-centre label on a new sheet,
//                made untimed before it
//   CupsPrinter  what the window does once Yes is answered: printLabel()
//                builds the page and CupsPrinter reaches the server, asks
//                for the default destination, creates the job, sends the
//                document and closes it; it returns once the server has
//                accepted the job
//   lp           the lp command sending the same document, as text, from
//                its standard input to the default destination, timed from
//                its start to its exit (it exits once the job is accepted)
//   first print  a new process of this program printing once, timed inside
//                it from the call to the job accepted: what the window's
//                first label costs, libcups loaded and the first connection
//                made (a later label costs what CupsPrinter does above)
// The window is compared with CupsPrinter, the in-process print it makes,
// by the median of their ratios round by round (goal: at most 1.2 times).
// CupsPrinter is a warm process and lp a new one each time, so the two are
// not alike: the first print is the fair comparison with lp, less the
// process's own start, which the start-up benchmark measures.
// The order of the two turns alternates from round to round, and each turn
// waits (untimed) until its job has been printed, so no printing overlaps
// the next measure. Figures: median, 10th and 90th percentile.

#include "bench/common/benchmain.h"
#include "bench/common/paintwatch.h"
#include "bench/common/stats.h"
#include "catalogue/sqlitecatalogue.h"
#include "platform/cupsprinter.h"
#include "platform/qtmessageboxes.h"
#include "printing/labelpage.h"
#include "printing/printcommand.h"
#include "tests/cups/privatecups.h"
#include "tests/support/boxanswerer.h"
#include "tests/support/windowfixture.h"
#include "views/entrylist.h"
#include "windows/mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using quillet::bench::median;
using quillet::bench::percentile;
using quillet::bench::ratios;
using quillet::testing::PrivateCups;

// The job of lp's "request id is labels-12 (1 file(s))".
int requestId(const QByteArray& lpOutput)
{
    const qsizetype start = lpOutput.indexOf("labels-");
    const qsizetype space = lpOutput.indexOf(' ', start);
    return start < 0 || space < 0 ? 0 : lpOutput.mid(start + 7, space - start - 7).toInt();
}

// The window goes on meanwhile (the catalogue's replies, its timers), so
// that none of its work is left for the next measure.
bool waitForFile(const QString& path)
{
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    QCoreApplication::processEvents();
    return true;
}

// The printer the window is given, telling the bench which job it made.
class JobWatch final : public quillet::Printer {
public:
    explicit JobWatch(quillet::Printer& printer)
        : printer_(printer)
    {
    }
    void setDestination(const QString& destination) override { printer_.setDestination(destination); }
    quillet::PrintOutcome print(const QString& title, const QByteArray& document) override
    {
        const quillet::PrintOutcome outcome = printer_.print(title, document);
        job = outcome.status == quillet::PrintOutcome::Status::Printed ? outcome.jobId : 0;
        return outcome;
    }
    void cancel() override { printer_.cancel(); }
    int job = 0;

private:
    quillet::Printer& printer_;
};

// The window, a label typed into it, printing through the real printer.
struct PrintingWindow {
    quillet::CupsPrinter cupsPrinter;
    JobWatch printer{cupsPrinter};
    QTemporaryDir data;
    quillet::SqliteCatalogue catalogue{data.filePath(QStringLiteral("labels.sqlite"))};
    quillet::QtMessageBoxes boxes;
    quillet::testing::WindowFixture fixture;
    quillet::Main* window = nullptr;
    quillet::testing::BoxAnswerer answerer;

    PrintingWindow()
    {
        window = &fixture.open(printer, boxes, catalogue);
        boxes.setParent(window);
        window->show();
        window->ndisk->setText(QStringLiteral("BENCHMARK DISK"));
        window->files->addEntry(QStringLiteral("AUTOEXEC"));
        window->files->addEntry(QStringLiteral("COMMAND"));
        window->files->addEntry(QStringLiteral("CONFIG"));
        for (const auto& [line, comment] : {std::pair{0, "start-up"}, std::pair{1, "shell"}, std::pair{2, "memory"}}) {
            window->txtcomm1.at(static_cast<std::size_t>(line))->setText(QString::fromLatin1(comment));
        }
    }

    // A new sheet and its bottom-centre label chosen, untimed.
    void loadSheet()
    {
        window->mnunewsheet_Click();
        window->Optlabel.at(static_cast<std::size_t>(quillet::Label::atPage(27, 39)->button()))->click();
        QCoreApplication::processEvents();
    }

    // Print clicked: the milliseconds from Yes to the window drawn; the job
    // in `job`, 0 when none.
    double print(int& job)
    {
        printer.job = 0;
        answerer.reset();
        window->cmdprint->click();
        quillet::bench::PaintWatch redrawn(window);
        if (!quillet::bench::runUntilPainted(redrawn) || !answerer.told.isEmpty() || !answerer.sinceYes.isValid()) {
            job = 0;
            return 0.0;
        }
        job = printer.job;
        return static_cast<double>(answerer.sinceYes.nsecsElapsed()) / 1e6;
    }
};

quillet::LabelJob benchJob()
{
    // A bottom-centre label, the longest page: 41 blank lines, then the name,
    // entries and comments.
    quillet::LabelJob job;
    job.column = 27;
    job.line = 39;
    job.diskName = QStringLiteral("BENCHMARK DISK");
    job.entries = {QStringLiteral("AUTOEXEC"), QStringLiteral("COMMAND"), QStringLiteral("CONFIG")};
    job.comments = {QStringLiteral("start-up"), QStringLiteral("shell"), QStringLiteral("memory")};
    return job;
}

// In the child: one print, its time and job on standard output.
int firstPrint()
{
    quillet::CupsPrinter printer;
    QElapsedTimer timer;
    timer.start();
    const quillet::PrintOutcome outcome = quillet::printLabel(printer, benchJob());
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("%d %.3f\n", outcome.status == quillet::PrintOutcome::Status::Printed ? outcome.jobId : 0, ms);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 1 && std::strcmp(argv[1], "--first-print") == 0) {
        const QCoreApplication application(argc, argv);
        return firstPrint();
    }
    const QApplication application(argc, argv);
    const int rounds = quillet::bench::countArgument(argc, argv, 1, 201);
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (PrivateCups::cupsd().isEmpty() || lp.isEmpty()) {
        std::fprintf(stderr, "cupsd or lp is not installed (Debian: cups-daemon cups-client cups-filters)\n");
        return 1;
    }

    PrivateCups cups;
    // Jobs are not kept once printed, so a long run never meets the
    // server's limit on jobs.
    cups.setDirectives(
        {QStringLiteral("MaxJobs 0"), QStringLiteral("PreserveJobHistory No"), QStringLiteral("PreserveJobFiles No")});
    if (!cups.start() || !cups.addRawQueue(QStringLiteral("labels")) || !cups.setDefault(QStringLiteral("labels"))) {
        std::fprintf(stderr, "%s\n", qPrintable(cups.error()));
        return 1;
    }

    PrintingWindow window;
    window.loadSheet();
    // The in-process print prints the very page the window does.
    const quillet::LabelJob job = window.window->labelJob();
    const QByteArray document = quillet::labelDocument(quillet::labelPage(job));
    const QString title = QStringLiteral("Quillet label ") + job.diskName;
    quillet::CupsPrinter printer;

    const auto viaPrinter = [&](double& ms) -> int {
        QElapsedTimer timer;
        timer.start();
        const quillet::PrintOutcome outcome = quillet::printLabel(printer, job);
        ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        return outcome.status == quillet::PrintOutcome::Status::Printed ? outcome.jobId : 0;
    };
    const auto viaWindow = [&](double& ms) -> int {
        window.loadSheet();
        int id = 0;
        ms = window.print(id);
        return id;
    };
    const auto viaLp = [&](double& ms) -> int {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(
            lp, {QStringLiteral("-t"), title, QStringLiteral("-o"), QStringLiteral("document-format=text/plain")});
        process.write(document);
        process.closeWriteChannel();
        process.waitForFinished(30000);
        ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
                   ? requestId(process.readAllStandardOutput())
                   : 0;
    };
    const auto viaNewProcess = [&](double& ms) -> int {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-print")});
        child.waitForFinished(30000);
        const QList<QByteArray> answer = child.readAllStandardOutput().trimmed().split(' ');
        ms = answer.size() == 2 ? answer.at(1).toDouble() : 0.0;
        return answer.size() == 2 ? answer.at(0).toInt() : 0;
    };

    struct Turn {
        const char* name;
        std::function<int(double&)> run;
        std::vector<double> times;
    };
    std::array<Turn, 4> turns{
        Turn{"window, Yes to the window drawn", viaWindow, {}}, Turn{"CupsPrinter, a later label", viaPrinter, {}},
        Turn{"first print of a new process", viaNewProcess, {}}, Turn{"lp, a new process", viaLp, {}}};
    constexpr int warmUp = 5;
    for (int round = -warmUp; round < rounds; ++round) {
        // The window and the print it makes take turns first.
        std::array<std::size_t, 4> order{0, 1, 2, 3};
        if (round % 2 != 0) {
            std::swap(order[0], order[1]);
        }
        for (const std::size_t t : order) {
            Turn& turn = turns.at(t);
            double ms = 0.0;
            const int id = turn.run(ms);
            if (id == 0 || !waitForFile(cups.jobFile(id))) {
                std::fprintf(stderr, "%s: the job was not printed %s\n", turn.name, qPrintable(window.answerer.told));
                return 1;
            }
            QFile::remove(cups.jobFile(id));
            if (round >= 0) {
                turn.times.push_back(ms);
            }
        }
    }

    std::printf("Yes to job accepted, %d rounds, ms    median     p10     p90\n", rounds);
    for (const Turn& turn : turns) {
        std::printf("%-36s %7.2f %7.2f %7.2f\n", turn.name, median(turn.times), percentile(turn.times, 0.1),
                    percentile(turn.times, 0.9));
    }
    const std::vector<double> windowRatios = ratios(turns[0].times, turns[1].times);
    const double ratio = median(windowRatios);
    std::printf("window / CupsPrinter: ratio %.2f (p10 %.2f, p90 %.2f; goal <= 1.2: %s)\n", ratio,
                percentile(windowRatios, 0.1), percentile(windowRatios, 0.9), ratio <= 1.2 ? "met" : "missed");
    std::printf("lp takes %.1f times as long as a later label, %.1f times as long as the first\n",
                median(turns[3].times) / median(turns[1].times), median(turns[3].times) / median(turns[2].times));
    return 0;
}
