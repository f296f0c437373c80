// SPDX-License-Identifier: GPL-3.0-or-later
// What a long session leaves behind: 1,000 labels printed in a row from one
// window, and how much the program has grown between the 10th and the last.
//
// Each session is a new process of this program, made as the program makes
// its window (app/main.cpp): the real message boxes, drawn and answered with
// their default button as a user pressing Enter would (the checklist's OK,
// the question's Yes, the offer of a new sheet after the ninth label), the
// real CupsPrinter printing into a private server (tests/cups/privatecups.h,
// one raw queue, the default), the real settings and the real catalogue,
// each in a data and configuration folder of the session's own. Each label's
// disk name is typed over the one before, as the soak test does.
//
// At label 10 and at the end, once the catalogue has written every label
// given and the window has handled what was queued, the session reads:
//   resident   VmRSS after malloc_trim(0), so that freed memory glibc has
//              not yet handed back is not counted (the soak test reads it so)
//   heap       the bytes malloc has handed out and not had back (mallinfo2:
//              in use in every arena, and mapped blocks): what the program
//              holds, whatever the allocator keeps
// The growth is the end's less label 10's. With --against, another build of
// this benchmark (an older tree) runs its sessions in turns with this one's,
// the order swapped each pair; the ratio is the median of paired ratios.
//
// Run: ./bench_soak [pairs, default 21] [--labels N] [--against PROGRAM]
// One session alone, for a profiler: ./bench_soak --session N in a folder of
// its own, with XDG_DATA_HOME and XDG_CONFIG_HOME set and QUILLET_SOAK_HOLD
// set to end it with everything still held.

#include "bench/common/procfs.h"
#include "bench/common/stats.h"
#include "catalogue/sqlitecatalogue.h"
#include "platform/cupsprinter.h"
#include "platform/cupsprinterinfo.h"
#include "platform/qtmessageboxes.h"
#include "platform/storagevolumes.h"
#include "platform/usersettings.h"
#include "tests/cups/privatecups.h"
#include "tests/support/boxanswerer.h"
#include "views/entrylist.h"
#include "windows/mainwindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

using quillet::bench::median;
using quillet::bench::ratios;

constexpr int settled = 10;
constexpr double goalKiB = 64; // resident growth from label 10 to the last

struct Reading {
    double residentKiB = 0;
    double heapKiB = 0;
};

Reading reading()
{
    malloc_trim(0);
    Reading now;
    now.residentKiB = quillet::bench::statusKiB(0, "VmRSS");
    const struct mallinfo2 heap = mallinfo2();
    now.heapKiB = static_cast<double>(heap.uordblks + heap.hblkhd) / 1024.0;
    return now;
}

// In the child: one session of `labels` labels; its two readings on standard
// output as "resident heap resident heap", or nothing when a label did not
// print.
int session(int labels)
{
    quillet::SettingsFirstStartFlag firstStart;
    firstStart.set(true);
    quillet::QtMessageBoxes boxes;
    quillet::CupsPrinter printer;
    quillet::StorageVolumes volumes;
    quillet::SettingsSheetStore sheet;
    quillet::CupsPrinterInfo printerInfo;
    quillet::SettingsPrinterOffsets printerOffsets;
    quillet::SettingsPrinterChoice printerChoice;
    quillet::SqliteCatalogue catalogue;
    quillet::Main window({boxes, printer, volumes, firstStart, sheet, printerInfo, printerOffsets, printerChoice,
                          QDir::currentPath(), catalogue});
    boxes.setParent(&window);
    quillet::testing::BoxAnswerer answerer;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    QTest::keyClicks(window.txtcomm1.at(0), QStringLiteral("start-up"));
    QTest::keyClicks(window.txtcomm1.at(4), QStringLiteral("drivers"));
    window.files->addEntry(QStringLiteral("COMMAND"));
    window.files->addEntry(QStringLiteral("AUTOEXEC"));

    // Every label given is written, and its reply handled, before a reading.
    const auto settle = [&catalogue] {
        catalogue.withRecorder([](quillet::LabelStore&) {});
        QCoreApplication::processEvents();
    };
    Reading first;
    for (int label = 1; label <= labels; ++label) {
        const int position = (label - 1) % 9;
        window.ndisk->selectAll();
        QTest::keyClicks(window.ndisk, QStringLiteral("DISK %1").arg(label));
        window.Optlabel.at(static_cast<std::size_t>(position))->click();
        answerer.reset();
        window.cmdprint->click();
        if (answerer.answered.size() != (position == 8 ? 3 : 2)) {
            std::fprintf(stderr, "label %d: %d boxes instead of the checklist and the question\n", label,
                         static_cast<int>(answerer.answered.size()));
            return 1;
        }
        QCoreApplication::processEvents();
        if (label == settled) {
            settle();
            first = reading();
        }
    }
    settle();
    const Reading last = reading();
    std::printf("%.0f %.0f %.0f %.0f\n", first.residentKiB, first.heapKiB, last.residentKiB, last.heapKiB);
    if (qEnvironmentVariableIsSet("QUILLET_SOAK_HOLD")) {
        // Ended here, all still held: a heap profiler reports what the session
        // holds as leaked, and two sessions of different lengths compared
        // show what grows with the labels.
        std::fflush(stdout);
        _exit(0);
    }
    return 0;
}

struct Growth {
    double residentKiB = 0;
    double heapKiB = 0;
};

// One session of `program` in a new process, in data and configuration
// folders of its own; false when it failed.
bool runSession(const QString& program, int labels, Growth& growth)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("data"));
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--session"), QString::number(labels)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        return false;
    }
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 4) {
        return false;
    }
    growth.residentKiB = figures.at(2).toDouble() - figures.at(0).toDouble();
    growth.heapKiB = figures.at(3).toDouble() - figures.at(1).toDouble();
    return true;
}

bool waitUntilPrinted(const quillet::testing::PrivateCups& cups)
{
    const QDeadlineTimer deadline(600000);
    while (!cups.activeJobs().isEmpty()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

void printFigures(const char* name, const std::vector<Growth>& sessions)
{
    std::vector<double> resident;
    std::vector<double> heap;
    for (const Growth& growth : sessions) {
        resident.push_back(growth.residentKiB);
        heap.push_back(growth.heapKiB);
    }
    const auto [rLow, rHigh] = std::minmax_element(resident.begin(), resident.end());
    const auto [hLow, hHigh] = std::minmax_element(heap.begin(), heap.end());
    std::printf("%-10s resident %+7.0f KiB (%+.0f to %+.0f)   heap %+7.1f KiB (%+.1f to %+.1f)\n", name,
                median(resident), *rLow, *rHigh, median(heap), *hLow, *hHigh);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--session") == 0) {
        QApplication application(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Quillet"));
        QApplication::setApplicationName(QStringLiteral("Quillet"));
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        return session(std::max(settled + 1, std::atoi(argv[2])));
    }
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int pairs = 21;
    int labels = 1000;
    QString against;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--labels") == 0 && i + 1 < argc) {
            labels = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc) {
            against = QString::fromLocal8Bit(argv[++i]);
        } else {
            pairs = std::max(1, std::atoi(argv[i]));
        }
    }
    if (quillet::testing::PrivateCups::cupsd().isEmpty()) {
        std::fprintf(stderr, "cupsd is not installed (Debian: cups-daemon)\n");
        return 1;
    }
    quillet::testing::PrivateCups cups;
    cups.setDirectives(
        {QStringLiteral("MaxJobs 0"), QStringLiteral("PreserveJobHistory No"), QStringLiteral("PreserveJobFiles No")});
    if (!cups.start() || !cups.addRawQueue(QStringLiteral("labels")) || !cups.setDefault(QStringLiteral("labels"))) {
        std::fprintf(stderr, "%s\n", qPrintable(cups.error()));
        return 1;
    }

    const QStringList programs = against.isEmpty() ? QStringList{QCoreApplication::applicationFilePath()}
                                                   : QStringList{QCoreApplication::applicationFilePath(), against};
    std::vector<std::vector<Growth>> sessions(static_cast<std::size_t>(programs.size()));
    for (int pair = 0; pair < pairs; ++pair) {
        for (qsizetype turn = 0; turn < programs.size(); ++turn) {
            const qsizetype which = pair % 2 == 0 ? turn : programs.size() - 1 - turn;
            Growth growth;
            if (!runSession(programs.at(which), labels, growth) || !waitUntilPrinted(cups)) {
                std::fprintf(stderr, "%s: the session failed\n", qPrintable(programs.at(which)));
                return 1;
            }
            sessions.at(static_cast<std::size_t>(which)).push_back(growth);
        }
    }

    std::printf("Growth from label %d to label %d, %d %s, medians (range)\n", settled, labels, pairs,
                programs.size() > 1 ? "pairs of sessions" : "sessions");
    printFigures("this", sessions.at(0));
    std::vector<double> resident;
    for (const Growth& growth : sessions.at(0)) {
        resident.push_back(growth.residentKiB);
    }
    if (programs.size() > 1) {
        printFigures("against", sessions.at(1));
        std::vector<double> older;
        for (const Growth& growth : sessions.at(1)) {
            older.push_back(growth.residentKiB);
        }
        // Growths near nothing make ratios meaningless: the difference is given too.
        std::vector<double> differences;
        for (std::size_t i = 0; i < resident.size(); ++i) {
            differences.push_back(resident.at(i) - older.at(i));
        }
        std::printf("resident growth, this against that: ratio %.2f, difference %+.0f KiB (medians of pairs)\n",
                    median(ratios(resident, older)), median(differences));
    }
    const double growth = median(resident);
    std::printf("resident growth %+.0f KiB (goal <= %.0f KiB: %s)\n", growth, goalKiB,
                growth <= goalKiB ? "met" : "missed");
    return 0;
}
