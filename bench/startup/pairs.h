// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start-up, memory and launcher benchmarks: what is run, in which order,
// and what is reported.
//
// The clock starts just before a program is spawned and stops when its
// window is first painted on the X server (xwatch.h) or, offscreen, when it
// first settles idle (procsample.h). Peak resident memory is VmHWM once the
// window is drawn and the process has gone idle, read just before the
// process is killed. CPU time is the sum of the threads' run times at the
// moment the start-up time is taken.
//
// Programs compared are run in turns, the order swapped on every pair, after
// two warm-up runs each that are not counted; figures are medians over the
// pairs, and the goal is judged on the median of the pairs' ratios.
// Instructions (instructions.h) are counted the same way, in fewer pairs,
// since callgrind's counts hardly vary from run to run.

#include "bench/startup/xwatch.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillet::startup {

struct Options {
    std::filesystem::path mainProgram;
    std::filesystem::path reference;
    std::filesystem::path launcher;
    std::filesystem::path workDirectory;
    std::string mainTitle = "Quillet";
    std::string referenceTitle = "Reference";
    int runs = 21;
    bool x11 = true;
    bool offscreen = true;
    bool launch = true;
    bool instructions = true;
    int instructionRuns = 3;
    bool verbose = false;
};

struct Sample {
    double startupMs = 0;
    double cpuMs = 0;
    double peakKiB = 0;
};

class Bench {
public:
    // Prepares a temporary configuration (the disclaimer agreed, as on every
    // start but the first) and runtime folder for the programs.
    explicit Bench(Options options);
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;
    ~Bench();

    // Runs the benchmarks the options ask for and prints a row for each.
    void run();

private:
    std::vector<std::string> environment(const std::string& platform) const;
    [[noreturn]] void failRun(const std::string& what) const;

    Sample paintRun(const std::filesystem::path& program, const std::string& title, const std::string& platform);
    Sample idleRun(const std::filesystem::path& program);

    // main and the reference in turns: start-up (wall and CPU) and peak
    // memory, each as medians and the median of paired ratios.
    void pairs(const std::string& name, const std::string& unit, double startupGoal,
               const std::function<Sample(bool isMain)>& measure);
    // Quillstart, from its start to main's window painted, against main
    // started directly.
    void launcherPairs();
    // main and the reference in turns under callgrind, on the X server when
    // there is one: instructions from the start to the idle event loop.
    void instructionPairs();

    Options options_;
    std::filesystem::path temporary_;
    std::filesystem::path log_;
    std::optional<Screen> screen_;
};

} // namespace quillet::startup
