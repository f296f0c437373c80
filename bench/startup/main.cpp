// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, memory and launcher benchmarks, measured from outside the
// programs, so that main carries no code of the benchmark's. The parts:
//   pairs       what is run in which order, and the report (pairs.h)
//   xwatch      the first paint of a window on the X server
//   procsample  /proc of a running program: idle, CPU time, peak memory
//   spawn       starting the programs and ending whatever they leave
// The statistics are the ones all benchmarks share (bench/common/stats.h).

#include "bench/startup/pairs.h"
#include "bench/startup/spawn.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using quillet::startup::Options;

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: startup-bench --main PATH --reference PATH [--launcher PATH] [--workdir DIR]\n"
                         "                     [--runs N] [--only x11|offscreen|launcher|instructions]\n"
                         "                     [--instruction-runs N] [--verbose]\n"
                         "                     [--main-title TITLE] [--reference-title TITLE]\n"
                         "Runs the programs in DIR (default: main's folder); X11 runs use $DISPLAY and find\n"
                         "each program's window by its title (default: Quillet and Reference).\n");
    std::exit(2);
}

Options parse(int argc, char* argv[])
{
    Options options;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
            }
            return argv[++i];
        };
        if (argument == "--main") {
            options.mainProgram = std::filesystem::absolute(value());
        } else if (argument == "--reference") {
            options.reference = std::filesystem::absolute(value());
        } else if (argument == "--launcher") {
            options.launcher = std::filesystem::absolute(value());
        } else if (argument == "--workdir") {
            options.workDirectory = std::filesystem::absolute(value());
        } else if (argument == "--main-title") {
            options.mainTitle = value();
        } else if (argument == "--reference-title") {
            options.referenceTitle = value();
        } else if (argument == "--runs") {
            options.runs = std::max(1, std::atoi(value().c_str()));
        } else if (argument == "--instruction-runs") {
            options.instructionRuns = std::max(1, std::atoi(value().c_str()));
        } else if (argument == "--only") {
            only = value();
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else {
            usage();
        }
    }
    if (options.mainProgram.empty() || options.reference.empty()) {
        usage();
    }
    if (options.workDirectory.empty()) {
        options.workDirectory = options.mainProgram.parent_path();
    }
    if (!only.empty()) {
        options.x11 = only == "x11";
        options.offscreen = only == "offscreen";
        options.launch = only == "launcher";
        options.instructions = only == "instructions";
    }
    if (options.launcher.empty()) {
        options.launch = false;
    }
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    const Options options = parse(argc, argv);
    // main, started detached by the launcher, comes back to this process when
    // its first parent ends, so it can be waited for.
    quillet::startup::makeSubreaper();
    std::signal(SIGPIPE, SIG_IGN);
    try {
        quillet::startup::Bench bench(options);
        bench.run();
    } catch (const quillet::startup::Failure& failure) {
        quillet::startup::stopChildren();
        std::fprintf(stderr, "startup-bench: %s\n", failure.message.c_str());
        return 1;
    }
    quillet::startup::stopChildren();
    return 0;
}
