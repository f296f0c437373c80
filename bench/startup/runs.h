// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every part of the start-up benchmark shares: its clock, and how a run
// that cannot be measured ends the benchmark.

#include <chrono>
#include <string>

namespace quillet::startup {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Thrown, so that the processes of the run are stopped on the way out.
struct Failure {
    std::string message;
};

[[noreturn]] inline void fail(const std::string& message) { throw Failure{message}; }

} // namespace quillet::startup
