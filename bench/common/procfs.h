// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the kernel says of a process through /proc, for the benchmarks that
// measure memory: their own (the file-list benchmark) or a child's (the
// start-up benchmark).

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace quillet::bench {

// The whole of a small file such as /proc/<pid>/status; empty when it cannot
// be read (the process has ended).
std::string readFile(const std::filesystem::path& path);

// A "Vm..." line of /proc/<pid>/status in KiB, such as "VmRSS" (resident now)
// or "VmHWM" (peak resident); 0 when the process or the line is not there.
// pid 0 is this process.
double statusKiB(pid_t pid, const std::string& field);

} // namespace quillet::bench
