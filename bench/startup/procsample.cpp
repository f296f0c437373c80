// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/startup/procsample.h"

#include "bench/common/procfs.h"

#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <thread>

namespace quillet::startup {

namespace {

// Reads a process's CPU time, peak memory and idleness from /proc, so the program measured needs
// no code for it. waitForIdle() asks mainThreadIdle() again after each idleSampling pause and
// accepts idleness only after idleStreak without a busy sample. Nothing is kept between calls.
constexpr auto idleStreak = std::chrono::milliseconds(30);
constexpr auto idleSampling = std::chrono::microseconds(200);

std::string procPath(pid_t pid, const char* file) { return "/proc/" + std::to_string(pid) + '/' + file; }

} // namespace

double cpuMilliseconds(pid_t pid)
{
    std::error_code error;
    double total = 0;
    for (const auto& task : std::filesystem::directory_iterator(procPath(pid, "task"), error)) {
        // The first schedstat field is the thread's run time in nanoseconds, and strtod stops at
        // the space after it: "53000000 120000 45" adds 53 ms.
        total += std::strtod(bench::readFile(task.path() / "schedstat").c_str(), nullptr) / 1e6;
    }
    return total;
}

double peakResidentKiB(pid_t pid) { return bench::statusKiB(pid, "VmHWM"); }

bool mainThreadIdle(pid_t pid)
{
    // /proc/<pid>/syscall says "running" while the thread runs, else the
    // call's number and its arguments in hexadecimal.
    std::istringstream fields(bench::readFile(procPath(pid, "syscall")));
    std::string number;
    std::string fds;
    std::string count;
    std::string timeout;
    fields >> number >> fds >> count >> timeout;
    if (number.empty() || number == "running") {
        return false;
    }
    const long call = std::strtol(number.c_str(), nullptr, 10);
    if (call == SYS_ppoll) {
        return true;
    }
#ifdef SYS_poll
    // The third argument of poll() is its timeout. The cast keeps the low 32 bits, so a wait
    // without limit (-1) is non-zero and counts as idle, while 0x0 does not.
    return call == SYS_poll && static_cast<int>(std::strtoul(timeout.c_str(), nullptr, 16)) != 0;
#else
    return false;
#endif
}

std::optional<Clock::time_point> waitForIdle(pid_t pid, Clock::time_point deadline)
{
    std::optional<Clock::time_point> since;
    while (Clock::now() < deadline) {
        const Clock::time_point now = Clock::now();
        if (!mainThreadIdle(pid)) {
            since.reset();
            if (::kill(pid, 0) != 0) {
                return std::nullopt;
            }
        } else if (!since) {
            // Idle first seen at 100.0 ms and still so at 130.0 ms returns 100.0; one busy sample
            // in between starts over.
            since = now;
        } else if (now - *since >= idleStreak) {
            return since;
        }
        std::this_thread::sleep_for(idleSampling);
    }
    return std::nullopt;
}

} // namespace quillet::startup
