// SPDX-License-Identifier: GPL-3.0-or-later
// How long a big directory takes to reach the screen in the window, and what
// it costs in memory.
//
// For each size, a directory of that many files with made-up names is made,
// and listed each round, in turns, by:
//   floor      readdir, the regular visible names into std::string, std::sort
//   reader     the platform's reader alone, as the picker calls it (readdir,
//              decode to QString; the file list sorts)
//   window     what the user waits for: a new window whose current directory
//              is that directory, from the press of "Select Files" (a mouse
//              click on cmdselfile) until the file list has painted once; the
//              picker reads its directory when it is first entered, so every
//              round builds, shows and paints a window of its own first,
//              untimed, and closes it afterwards
// Each figure is the median of several rounds; the order of the turns
// rotates from round to round, so none always runs first on a warm cache.
// window/floor is the median of each round's ratio (goal 1.2 at 100,000
// files); at 1,000 files the window's time beyond the floor, the median of
// each round's difference, is the fixed cost of showing the picker (its
// lists, the volumes, one paint; goal 5 ms).
//
// Memory, in the window's turn, is what the press adds by the time the list
// is drawn: the bytes malloc holds in use (live heap, mallinfo2) and the
// resident set (VmRSS; free memory is given back to the system before the
// press, so this counts the pages the press touches anew). Both are set
// against what the names need as QStrings in a list: per name, its UTF-16
// characters and terminating zero (2 bytes each), the string's 16-byte
// header and the 24-byte QString in the list; malloc's rounding not counted.

#include "bench/common/benchmain.h"
#include "bench/common/benchwindow.h"
#include "bench/common/paintwatch.h"
#include "bench/common/procfs.h"
#include "bench/common/stats.h"
#include "platform/directory.h"
#include "views/filelist.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using quillet::bench::againstGoal;
using quillet::bench::median;
using quillet::bench::milliseconds;
using quillet::bench::PaintWatch;
using quillet::bench::ratioAgainstGoal;
using quillet::bench::ratios;
using quillet::bench::runUntilPainted;

constexpr int goalSize = 100000;
constexpr int fixedCostSize = 1000; // where the window's figure is the cost of showing the picker
constexpr double timeGoal = 1.2;    // window / floor
constexpr double fixedCostGoalMs = 5;
constexpr double memoryGoal = 1.5; // growth / what the names need

// Names like "Kq3vTz_report-0412.txt": mixed case, digits and a few
// extensions, in no order, as a download or camera folder looks.
bool fillDirectory(const QString& path, int count)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(count));
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::array<const char*, 5> extensions{".txt", ".doc", ".jpeg", ".c", ""};
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    std::uniform_int_distribution<std::size_t> length(4, 14);
    std::uniform_int_distribution<std::size_t> extension(0, extensions.size() - 1);
    const std::string directory = QFile::encodeName(path).toStdString();
    for (int i = 0; i < count; ++i) {
        std::string name;
        for (std::size_t n = length(random); n > 0; --n) {
            name += letters[letter(random)];
        }
        name += '_';
        name += std::to_string(i);
        name += extensions[extension(random)];
        const int fd = ::open((directory + '/' + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
    }
    return true;
}

std::vector<std::string> floorListing(const std::string& path)
{
    std::vector<std::string> names;
    DIR* directory = ::opendir(path.c_str());
    if (!directory) {
        return names;
    }
    while (const dirent* entry = ::readdir(directory)) {
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes the names take as QStrings in a QStringList (ASCII names: one UTF-16
// unit per byte).
double namesNeedKiB(const std::vector<std::string>& names)
{
    constexpr std::size_t perString = 16 + 24; // QString header, QString in the list
    std::size_t bytes = 0;
    for (const std::string& name : names) {
        bytes += 2 * (name.size() + 1) + perString;
    }
    return static_cast<double>(bytes) / 1024;
}

// Bytes malloc holds in use, in KiB; 0 where the C library cannot say.
double liveHeapKiB()
{
#if defined(__GLIBC__)
    return static_cast<double>(mallinfo2().uordblks) / 1024;
#else
    return 0;
#endif
}

void giveBackFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Runs whatever is pending, deferred deletes too.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct WindowRound {
    double ms = 0;
    double heapKiB = 0;     // live heap growth
    double residentKiB = 0; // resident set growth
    int shown = 0;          // files in the list once drawn
    QStringList messages;   // boxes the window showed
};

// A new window in `directory`, shown and painted; then the timed press of
// "Select Files" until the file list has painted.
WindowRound windowRound(const QString& directory)
{
    auto window = std::make_unique<quillet::bench::BenchWindow>(directory);
    WindowRound round;
    if (!window->showAndPaint()) {
        round.messages.append(QStringLiteral("the window was never painted"));
        return round;
    }
    settle();
    quillet::Main& main = window->main;
    PaintWatch listPainted(main.listfile->viewport());

    giveBackFreeMemory();
    const double heapBefore = liveHeapKiB();
    const double residentBefore = quillet::bench::statusKiB(0, "VmRSS");
    bool painted = false;
    round.ms = milliseconds([&] {
        QTest::mouseClick(main.cmdselfile, Qt::LeftButton);
        painted = runUntilPainted(listPainted);
    });
    round.heapKiB = liveHeapKiB() - heapBefore;
    round.residentKiB = quillet::bench::statusKiB(0, "VmRSS") - residentBefore;
    round.shown = painted ? main.listfile->count() : -1;
    round.messages = window->messages();
    window.reset();
    settle();
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    quillet::bench::startOffscreenUnlessChosen();
    QApplication application(argc, argv);
    const int rounds = quillet::bench::countArgument(argc, argv, 1, 9);

    struct MemoryRow {
        int count;
        double needKiB;
        double heapKiB;
        double residentKiB;
    };
    std::vector<MemoryRow> memory;

    std::printf("Press of \"Select Files\" to the file list drawn, in a new window whose current directory\n"
                "holds the files (median ms of %d rounds)\n",
                rounds);
    std::printf("%9s %10s %10s %10s %13s  %s\n", "files", "floor", "reader", "window", "window/floor", "goal");
    for (const int count : {1000, 10000, 100000}) {
        QTemporaryDir directory;
        if (!directory.isValid() || !fillDirectory(directory.path(), count)) {
            std::fprintf(stderr, "cannot make %d files under %s\n", count, qPrintable(directory.path()));
            return 1;
        }
        const QString path = directory.path();
        const std::string rawPath = QFile::encodeName(path).toStdString();
        const double needKiB = namesNeedKiB(floorListing(rawPath));

        std::array<std::vector<double>, 3> times;
        std::vector<double> heapGrowth;
        std::vector<double> residentGrowth;
        std::size_t seen = 0;
        const std::array<std::function<bool(bool counted)>, 3> turns{
            [&](bool counted) {
                std::vector<std::string> names;
                const double ms = milliseconds([&] { names = floorListing(rawPath); });
                seen = names.size();
                if (counted) {
                    times[0].push_back(ms);
                }
                return true;
            },
            [&](bool counted) {
                qsizetype listed = 0;
                const double ms =
                    milliseconds([&] { listed = quillet::readDirectory(QFile::encodeName(path)).files.size(); });
                seen = static_cast<std::size_t>(listed);
                if (counted) {
                    times[1].push_back(ms);
                }
                return true;
            },
            [&](bool counted) {
                const WindowRound round = windowRound(path);
                for (const QString& message : round.messages) {
                    std::fprintf(stderr, "the window said: %s\n", qPrintable(message));
                }
                seen = static_cast<std::size_t>(std::max(round.shown, 0));
                if (counted) {
                    times[2].push_back(round.ms);
                    heapGrowth.push_back(round.heapKiB);
                    residentGrowth.push_back(round.residentKiB);
                }
                return round.messages.isEmpty();
            },
        };
        // One untimed pass of each turn brings the directory into the cache
        // and lets the window load what it loads once per process.
        for (int round = -1; round < rounds; ++round) {
            for (std::size_t turn = 0; turn < turns.size(); ++turn) {
                const std::size_t which = (turn + static_cast<std::size_t>(std::max(round, 0))) % turns.size();
                if (!turns[which](round >= 0) || seen != static_cast<std::size_t>(count)) {
                    std::fprintf(stderr, "turn %zu saw %zu of %d files\n", which, seen, count);
                    return 1;
                }
            }
        }
        // Each round's window against the same round's floor.
        const double ratio = median(ratios(times[2], times[0]));
        std::vector<double> beyondFloor;
        for (std::size_t i = 0; i < times[2].size(); ++i) {
            beyondFloor.push_back(times[2][i] - times[0][i]);
        }
        const std::string goal = count == goalSize ? ratioAgainstGoal(ratio, timeGoal)
                                 : count == fixedCostSize
                                     ? "fixed cost " + againstGoal(median(beyondFloor), fixedCostGoalMs, "ms")
                                     : std::string();
        std::printf("%9d %10.2f %10.2f %10.2f %12.2fx  %s\n", count, median(times[0]), median(times[1]),
                    median(times[2]), ratio, goal.c_str());
        memory.push_back({count, needKiB, median(heapGrowth), median(residentGrowth)});
    }

    std::printf("\nMemory the press adds by the time the list is drawn (median KiB), against what the names\n"
                "need as QStrings in a list: 2 bytes a character and terminator, 16 header and 24 QString\n");
    std::printf("%9s %10s %10s %10s %10s %14s  %s\n", "files", "names", "heap", "heap/names", "resident",
                "resident/names", "goal");
    for (const MemoryRow& row : memory) {
        const double heapRatio = row.heapKiB / row.needKiB;
        const double residentRatio = row.residentKiB / row.needKiB;
        const std::string goal = row.count == goalSize
                                     ? "heap " + ratioAgainstGoal(heapRatio, memoryGoal) + ", resident "
                                           + ratioAgainstGoal(residentRatio, memoryGoal)
                                     : std::string();
        std::printf("%9d %10.0f %10.0f %9.2fx %10.0f %13.2fx  %s\n", row.count, row.needKiB, row.heapKiB, heapRatio,
                    row.residentKiB, residentRatio, goal.c_str());
    }
    return 0;
}
