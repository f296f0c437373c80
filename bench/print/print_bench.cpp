// SPDX-License-Identifier: GPL-3.0-or-later
// How long printing a label takes, from the answer Yes to the job accepted
// by the print server.
//
// A private CUPS server (the tests' own, tests/cups/privatecups.h) with one
// raw queue, the default, keeping each job in a file. Each round, in turns:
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
// CupsPrinter is a warm process and lp a new one each time, so the two are
// not alike: the first print is the fair comparison with lp, less the
// process's own start, which the start-up benchmark measures.
// The order of the two turns alternates from round to round, and each turn
// waits (untimed) until its job has been printed, so no printing overlaps
// the next measure. Figures: median, 10th and 90th percentile.

#include "bench/common/stats.h"
#include "platform/cupsprinter.h"
#include "printing/labelpage.h"
#include "printing/printcommand.h"
#include "tests/cups/privatecups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using quillet::bench::median;
using quillet::bench::percentile;
using quillet::testing::PrivateCups;

// The job of lp's "request id is labels-12 (1 file(s))".
int requestId(const QByteArray& lpOutput)
{
    const qsizetype start = lpOutput.indexOf("labels-");
    const qsizetype space = lpOutput.indexOf(' ', start);
    return start < 0 || space < 0 ? 0 : lpOutput.mid(start + 7, space - start - 7).toInt();
}

bool waitForFile(const QString& path)
{
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::usleep(200);
    }
    return true;
}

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
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 1 && std::strcmp(argv[1], "--first-print") == 0) {
        return firstPrint();
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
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

    const quillet::LabelJob job = benchJob();
    const QByteArray document = quillet::labelDocument(quillet::labelPage(job));
    const QString title = QStringLiteral("Quillet label ") + job.diskName;
    quillet::CupsPrinter printer;

    const auto viaPrinter = [&]() -> int {
        const quillet::PrintOutcome outcome = quillet::printLabel(printer, job);
        return outcome.status == quillet::PrintOutcome::Status::Printed ? outcome.jobId : 0;
    };
    const auto viaLp = [&]() -> int {
        QProcess process;
        process.start(
            lp, {QStringLiteral("-t"), title, QStringLiteral("-o"), QStringLiteral("document-format=text/plain")});
        process.write(document);
        process.closeWriteChannel();
        process.waitForFinished(30000);
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
                   ? requestId(process.readAllStandardOutput())
                   : 0;
    };

    const auto firstPrintIn = [&](double& ms) -> int {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-print")});
        child.waitForFinished(30000);
        const QList<QByteArray> answer = child.readAllStandardOutput().trimmed().split(' ');
        ms = answer.size() == 2 ? answer.at(1).toDouble() : 0.0;
        return answer.size() == 2 ? answer.at(0).toInt() : 0;
    };

    std::vector<double> printerTimes;
    std::vector<double> lpTimes;
    std::vector<double> firstTimes;
    constexpr int warmUp = 5;
    for (int round = -warmUp; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool printerTurn = (turn == 0) == (round % 2 == 0);
            QElapsedTimer timer;
            timer.start();
            const int id = printerTurn ? viaPrinter() : viaLp();
            const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (id == 0 || !waitForFile(cups.jobFile(id))) {
                std::fprintf(stderr, "%s: the job was not printed\n", printerTurn ? "CupsPrinter" : "lp");
                return 1;
            }
            QFile::remove(cups.jobFile(id));
            if (round >= 0) {
                (printerTurn ? printerTimes : lpTimes).push_back(ms);
            }
        }
        double firstMs = 0.0;
        const int first = firstPrintIn(firstMs);
        if (first == 0 || !waitForFile(cups.jobFile(first))) {
            std::fprintf(stderr, "first print: the job was not printed\n");
            return 1;
        }
        QFile::remove(cups.jobFile(first));
        if (round >= 0) {
            firstTimes.push_back(firstMs);
        }
    }

    std::printf("Yes to job accepted, %d rounds, ms    median     p10     p90\n", rounds);
    for (const auto& [name, times] :
         {std::pair{"CupsPrinter, a later label", &printerTimes},
          std::pair{"first print of a new process", &firstTimes}, std::pair{"lp, a new process", &lpTimes}}) {
        std::printf("%-36s %7.2f %7.2f %7.2f\n", name, median(*times), percentile(*times, 0.1),
                    percentile(*times, 0.9));
    }
    std::printf("lp takes %.1f times as long as a later label, %.1f times as long as the first\n",
                median(lpTimes) / median(printerTimes), median(lpTimes) / median(firstTimes));
    return 0;
}
