// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A running program sampled from outside, through /proc/<pid>.
//
// Offscreen (QT_QPA_PLATFORM=offscreen) nothing reaches a display server, so
// a program's start-up ends when it first settles in an idle event loop: its
// main thread blocked in poll() with a non-zero timeout, or in ppoll(), read
// from /proc/<pid>/syscall every fifth of a millisecond, and staying so for
// 30 ms. The time is that of the first such sample, so the 30 ms of
// confirmation are not counted. Showing a window offscreen exposes and
// paints it in the event loop's first iterations, before it can block; a
// poll() with a zero timeout (work still pending) does not count as idle.
// ppoll() always counts: its timeout lies behind a pointer, out of sight, and
// a ppoll() that does not block returns before a sample can catch it twice.
// Where the kernel has no poll() (arm64 and other newer ports), the C
// library's poll() is a ppoll().

#include "bench/startup/runs.h"

#include <optional>
#include <sys/types.h>

namespace quillet::startup {

// CPU time of all the process's threads so far (their schedstat run times),
// in milliseconds; less disturbed by other load than the wall time.
double cpuMilliseconds(pid_t pid);

// The process's peak resident set (VmHWM), in KiB.
double peakResidentKiB(pid_t pid);

// Whether the main thread is blocked waiting for events, as above.
bool mainThreadIdle(pid_t pid);

// The start of the first stretch of 30 ms in which every sample found the
// main thread idle; nothing when the process ends or the deadline passes.
std::optional<Clock::time_point> waitForIdle(pid_t pid, Clock::time_point deadline);

} // namespace quillet::startup
