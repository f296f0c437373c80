// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Instructions a program runs from its start until its event loop is idle,
// counted by callgrind: a figure the load of other programs on the machine
// does not move, unlike the clock. The program runs under
// `valgrind --tool=callgrind` (some 50 times slower) until its main thread
// is idle (procsample.h); then it is sent SIGTERM, on which callgrind writes
// its counts for every thread of the process. Children it forks (libdbus's
// autolaunch) write files of their own, which are not counted: they carry
// only the counts they inherited at the fork.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillet::startup {

// valgrind on PATH, or nothing.
std::optional<std::filesystem::path> findValgrind();

// The instructions `program` ran until idle; nothing when it never got idle
// or callgrind wrote no count. `scratch` holds callgrind's files meanwhile.
std::optional<double> instructionsToIdle(const std::filesystem::path& valgrind, const std::filesystem::path& program,
                                         const std::vector<std::string>& environment,
                                         const std::filesystem::path& directory, const std::filesystem::path& log,
                                         const std::filesystem::path& scratch);

} // namespace quillet::startup
