// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starting the programs under test and making sure none outlives its run.

#include "bench/startup/runs.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillet::startup {

// A program run with a prepared environment and working directory; its
// output goes to a log, emptied on every start, so that a failed run can
// show why. The clock starts just before the program is spawned; the
// program is killed when the object goes.
class Process {
public:
    Process(const std::filesystem::path& program, const std::vector<std::string>& environment,
            const std::filesystem::path& directory, const std::filesystem::path& log,
            const std::vector<std::string>& arguments = {});
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { stop(); }

    pid_t pid() const { return pid_; }
    Clock::time_point start() const { return start_; }

    void stop();
    // Asks the program to end (SIGTERM) and waits for it, so that what it
    // writes as it ends (a profiler's counts) is written.
    void terminate();

private:
    pid_t pid_ = 0;
    Clock::time_point start_;
};

// Children's descendants (main, started detached by the launcher) come back
// to this process, which makes itself their subreaper; collect whatever has
// ended.
void makeSubreaper();
void reapOrphans();

// Ends one process that is not a Process of ours (main started by the
// launcher), or every process still left as this one's child.
void killDetached(pid_t pid);
void stopChildren();

} // namespace quillet::startup
