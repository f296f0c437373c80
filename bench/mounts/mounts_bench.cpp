// SPDX-License-Identifier: GPL-3.0-or-later
// What a change of the mount table costs the window while the picker shows,
// against one reading of the table.
//
// For 20 and for 2,000 mounts, a made-up table in the kernel's form is
// written to a temporary file: the root, a few volumes the drive list
// shows, and for the rest mounts it leaves out (the session's below /run,
// snap images, control groups). A window Main over StorageVolumes reading
// that file shows the picker, and each round, in turns:
//   read     one reading of the table as the picker makes it (mountPoints())
//   burst    a burst of notices of a change the drive list does not show (a
//            mount below /run comes or goes), told as the kernel's notices
//            are, until the window has done all it does with them
//   change   the same burst for a change it shows (a stick mounted or
//            gone), until the drive list has been drawn again
//   wake-up  a bare timer as long as a burst's quiet period, waited out the
//            same way: what waking the thread once costs, which no merging
//            of notices can save
// Times are this thread's CPU time (CLOCK_THREAD_CPUTIME_ID), so the quiet
// period a burst waits out, asleep, is not counted: it is a delay, not work.
// A ratio is the median of each round's burst against the same round's
// read. Each burst must have read the table exactly once, and only the
// change may have drawn the drive list.

#include "bench/common/benchmain.h"
#include "bench/common/benchwindow.h"
#include "bench/common/paintwatch.h"
#include "bench/common/stats.h"
#include "platform/storagevolumes.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

using quillet::bench::median;
using quillet::bench::PaintWatch;
using quillet::bench::ratioAgainstGoal;
using quillet::bench::ratios;

constexpr int defaultNotices = 100; // in each burst
constexpr double burstGoal = 1.2;   // a burst against one reading
constexpr int quietPeriodMs = 30;   // as StorageVolumes waits

double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The table of `mounts` lines, with the two mounts that come and go when
// asked for.
QByteArray mountTable(int mounts, bool sessionMount, bool stick)
{
    QByteArray table = "1 0 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n";
    int id = 2;
    const auto add = [&](const QByteArray& point, const char* type, const char* source) {
        const QByteArray number = QByteArray::number(id++);
        table += number + " 1 0:" + number + " / " + point + " rw,nosuid,nodev,relatime shared:" + number + " - " + type
                 + ' ' + source + " rw\n";
    };
    for (int disk = 0; disk < 4; ++disk) {
        add("/media/disk" + QByteArray::number(disk), "ext4", "/dev/sdc1");
    }
    if (sessionMount) {
        add("/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse");
    }
    if (stick) {
        add("/media/stick", "vfat", "/dev/sdb1");
    }
    const std::array<std::function<void(int)>, 3> leftOut{
        [&](int n) { add("/snap/package" + QByteArray::number(n) + "/1234", "squashfs", "/dev/loop3"); },
        [&](int n) { add("/run/user/1000/doc/" + QByteArray::number(n), "fuse.portal", "portal"); },
        [&](int n) { add("/sys/fs/cgroup/unit" + QByteArray::number(n), "cgroup2", "cgroup2"); },
    };
    for (int n = 0; id <= mounts; ++n) {
        leftOut[static_cast<std::size_t>(n) % leftOut.size()](n);
    }
    return table;
}

bool write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// The window's volumes, counting the readings of the table.
class CountingVolumes final : public quillet::Volumes {
public:
    explicit CountingVolumes(quillet::StorageVolumes& volumes)
        : volumes_(volumes)
    {
    }
    QStringList mountPoints() override
    {
        ++reads;
        return volumes_.mountPoints();
    }
    quillet::Readiness probe(const QString& mountPoint) override { return volumes_.probe(mountPoint); }
    void watch(std::function<void()> changed) override { volumes_.watch(std::move(changed)); }

    int reads = 0;

private:
    quillet::StorageVolumes& volumes_;
};

} // namespace

int main(int argc, char** argv)
{
    quillet::bench::startOffscreenUnlessChosen();
    QApplication application(argc, argv);
    const int rounds = quillet::bench::countArgument(argc, argv, 1, 21);
    const int notices = quillet::bench::countArgument(argc, argv, 2, defaultNotices);

    std::printf("A burst of %d mount-table notices while the picker shows, against one reading of the table\n"
                "(this thread's CPU time, median us of %d rounds)\n",
                notices, rounds);
    std::printf("%7s %9s %9s %9s %9s %11s  %s\n", "mounts", "read", "burst", "change", "wake-up", "change/read",
                "burst/read");
    for (const int mounts : {20, 2000}) {
        QTemporaryDir folder;
        const QString table = folder.filePath(QStringLiteral("mountinfo"));
        bool sessionMount = false;
        bool stick = false;
        if (!write(table, mountTable(mounts, sessionMount, stick))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(table));
            return 1;
        }
        quillet::StorageVolumes storage(table);
        CountingVolumes volumes(storage);
        quillet::bench::BenchWindow window(folder.path(), nullptr, &volumes);
        if (!window.showAndPaint()) {
            std::fprintf(stderr, "the window was never painted\n");
            return 1;
        }
        QTest::mouseClick(window.main.cmdselfile, Qt::LeftButton);
        QCoreApplication::processEvents();

        // A burst after the table has changed; false when it did not read
        // the table once, or drew the drive list when it should not have.
        const auto burst = [&](bool shown, double& cpuMs) {
            (shown ? stick : sessionMount) = !(shown ? stick : sessionMount);
            if (!write(table, mountTable(mounts, sessionMount, stick))) {
                return false;
            }
            const int readsBefore = volumes.reads;
            PaintWatch drawn(window.main.drive);
            const QDeadlineTimer deadline(10000);
            const double start = threadCpuMs();
            for (int i = 0; i < notices; ++i) {
                storage.tableChanged();
            }
            while (volumes.reads == readsBefore && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            // What the reading set off: the drive list's repaint, if any.
            QCoreApplication::processEvents();
            cpuMs = threadCpuMs() - start;
            return volumes.reads == readsBefore + 1 && drawn.painted == shown;
        };

        std::vector<double> reads;
        std::vector<double> bursts;
        std::vector<double> changes;
        std::vector<double> wakeUps;
        const std::array<std::function<bool(bool counted)>, 4> turns{
            [&](bool counted) {
                const double start = threadCpuMs();
                const QStringList listed = storage.mountPoints();
                const double ms = threadCpuMs() - start;
                if (counted) {
                    reads.push_back(ms);
                }
                return listed.size() >= 5;
            },
            [&](bool counted) {
                double ms = 0;
                const bool ok = burst(false, ms);
                if (counted) {
                    bursts.push_back(ms);
                }
                return ok;
            },
            [&](bool counted) {
                double ms = 0;
                const bool ok = burst(true, ms);
                if (counted) {
                    changes.push_back(ms);
                }
                return ok;
            },
            [&](bool counted) {
                bool fired = false;
                const double start = threadCpuMs();
                QTimer::singleShot(quietPeriodMs, &window.main, [&fired] { fired = true; });
                while (!fired) {
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                }
                if (counted) {
                    wakeUps.push_back(threadCpuMs() - start);
                }
                return true;
            },
        };
        for (int round = -1; round < rounds; ++round) {
            for (std::size_t turn = 0; turn < turns.size(); ++turn) {
                const std::size_t which = (turn + static_cast<std::size_t>(std::max(round, 0))) % turns.size();
                if (!turns[which](round >= 0)) {
                    std::fprintf(stderr,
                                 "%d mounts, turn %zu: the table was not read once a burst, or the drive "
                                 "list was drawn for nothing it shows\n",
                                 mounts, which);
                    return 1;
                }
            }
        }
        if (!window.messages().isEmpty()) {
            std::fprintf(stderr, "the window said: %s\n", qPrintable(window.messages().first()));
            return 1;
        }
        const double ratio = median(ratios(bursts, reads));
        std::printf("%7d %9.1f %9.1f %9.1f %9.1f %10.2fx  %s\n", mounts, median(reads) * 1e3, median(bursts) * 1e3,
                    median(changes) * 1e3, median(wakeUps) * 1e3, median(ratios(changes, reads)),
                    ratioAgainstGoal(ratio, burstGoal).c_str());
    }
    return 0;
}
