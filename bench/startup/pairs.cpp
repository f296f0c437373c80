// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/startup/pairs.h"

#include "bench/common/procfs.h"
#include "bench/common/stats.h"
#include "bench/startup/instructions.h"
#include "bench/startup/procsample.h"
#include "bench/startup/spawn.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <unistd.h>

// Measures programs in alternating pairs and prints table rows, judged against a goal where there
// is one. The constructor builds a private folder that environment() hands to the programs, so
// they do not read the user's own configuration. run() picks the benchmarks; each starts programs
// through paintRun(), idleRun() or instructionsToIdle(), collects one list per program in which
// equal indexes mean the same pair, and reduces the lists to medians for row(). screen_ must be
// filled before paintRun() is used. A run that cannot be measured throws and ends the whole
// benchmark.
extern char** environ;

namespace quillet::startup {

namespace {

using bench::median;
using bench::ratios;

constexpr int warmUpRuns = 2;
constexpr auto windowDeadline = std::chrono::seconds(20);
// The launcher waits one tick before it starts main.
constexpr auto launcherTick = Milliseconds(100);
// How much longer than the reference main may take to its first paint on
// X11, and offscreen, and how much more memory it may hold.
constexpr double x11Goal = 1.05;
constexpr double offscreenGoal = 1.10;
constexpr double memoryGoal = 1.10;
// main may run this many times the reference's instructions.
constexpr double instructionGoal = 1.05;
// Quillstart may add this much to main's own start and the tick.
constexpr double launcherExcessGoalMs = 10;

// The column widths match the headings printed in run() and launcherPairs(), so change them
// together. Goal and verdict arrive as text because a row may have neither.
void row(const std::string& name, const std::string& unit, double mainValue, double referenceValue,
         const std::string& ratio, const std::string& goal, const std::string& verdict)
{
    const std::string label = name + " (" + unit + ")";
    std::printf("%-44s %12.1f %12.1f %8s %8s %s\n", label.c_str(), mainValue, referenceValue, ratio.c_str(),
                goal.c_str(), verdict.c_str());
    std::fflush(stdout);
}

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string atMost(double goal, int decimals) { return "<=" + fixed(goal, decimals); }

// Pulls one figure out of every sample through a pointer to member, keeping the order, so that
// index i still means pair i when ratios are taken.
std::vector<double> field(const std::vector<Sample>& samples, double Sample::*member)
{
    std::vector<double> values;
    values.reserve(samples.size());
    for (const Sample& sample : samples) {
        values.push_back(sample.*member);
    }
    return values;
}

} // namespace

Bench::Bench(Options options)
    : options_(std::move(options))
{
    // A writable array, because mkdtemp() replaces the six X's in place with the name it made.
    char folder[] = "/tmp/quillet-startup-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        fail("cannot make a temporary folder");
    }
    temporary_ = folder;
    std::filesystem::create_directories(temporary_ / "config/Quillet");
    std::ofstream(temporary_ / "config/Quillet/Quillet.conf") << "[General]\ndisclaimerAgreed=true\n";
    std::filesystem::create_directory(temporary_ / "runtime");
    std::filesystem::permissions(temporary_ / "runtime", std::filesystem::perms::owner_all);
    log_ = temporary_ / "programs.log";
}

Bench::~Bench()
{
    // The overload with an error code does not throw on a file error; an exception leaving this
    // destructor would end the program at once.
    std::error_code ignored;
    std::filesystem::remove_all(temporary_, ignored);
}

void Bench::run()
{
    std::printf("%-44s %12s %12s %8s %8s %s\n", "benchmark", "main", "reference", "ratio", "goal", "");
    if (options_.x11 || options_.launch) {
        screen_.emplace();
    }
    if (options_.x11) {
        pairs("start-up to first paint, X11", "ms", x11Goal, [this](bool isMain) {
            return paintRun(isMain ? options_.mainProgram : options_.reference,
                            isMain ? options_.mainTitle : options_.referenceTitle, "xcb");
        });
    }
    if (options_.offscreen) {
        pairs("start-up to idle event loop, offscreen", "ms", offscreenGoal,
              [this](bool isMain) { return idleRun(isMain ? options_.mainProgram : options_.reference); });
    }
    if (options_.launch) {
        launcherPairs();
    }
    if (options_.instructions) {
        instructionPairs();
    }
}

std::vector<std::string> Bench::environment(const std::string& platform) const
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // The three variables set below are dropped from the copy first: with two entries of one
        // name, a lookup would commonly find the inherited one.
        if (!variable.starts_with("QT_QPA_PLATFORM=") && !variable.starts_with("XDG_CONFIG_HOME=")
            && !variable.starts_with("XDG_RUNTIME_DIR=")) {
            result.emplace_back(variable);
        }
    }
    result.push_back("QT_QPA_PLATFORM=" + platform);
    result.push_back("XDG_CONFIG_HOME=" + (temporary_ / "config").string());
    result.push_back("XDG_RUNTIME_DIR=" + (temporary_ / "runtime").string());
    return result;
}

// Process empties the log on each start, so after a failed run it holds that run's output. The
// file is read before the exception is thrown, since unwinding destroys the Bench and its folder.
void Bench::failRun(const std::string& what) const
{
    fail(what + "; the output of that run:\n" + bench::readFile(log_));
}

// The order of the readings matters: CPU time as soon as the paint is seen, the peak once the
// program has had time to settle, and both before the kill, since a dead process has no such
// figures in /proc.
Sample Bench::paintRun(const std::filesystem::path& program, const std::string& title, const std::string& platform)
{
    screen_->settle();
    Process process(program, environment(platform), options_.workDirectory, log_);
    const auto deadline = process.start() + windowDeadline;
    const std::optional<PaintedWindow> window = screen_->waitForPaint(title, deadline, options_.verbose);
    if (!window) {
        failRun("no window \"" + title + "\" was painted by " + program.string());
    }
    Sample sample;
    // The window may belong to another process than the one spawned, as when the launcher starts
    // main detached. The spawned process stands in when the window names no owner.
    const pid_t owner = window->owner > 0 ? window->owner : process.pid();
    sample.cpuMs = cpuMilliseconds(owner);
    sample.startupMs = Milliseconds(window->painted - process.start()).count();
    waitForIdle(owner, Clock::now() + windowDeadline);
    sample.peakKiB = peakResidentKiB(owner);
    if (owner != process.pid()) {
        killDetached(owner);
    }
    process.stop();
    // The next run may look for the same title, so this window must be gone before it starts.
    screen_->waitForDestroy(window->window);
    reapOrphans();
    return sample;
}

Sample Bench::idleRun(const std::filesystem::path& program)
{
    Process process(program, environment("offscreen"), options_.workDirectory, log_);
    const std::optional<Clock::time_point> idle = waitForIdle(process.pid(), process.start() + windowDeadline);
    if (!idle) {
        failRun(program.string() + " never reached an idle event loop offscreen");
    }
    Sample sample;
    sample.startupMs = Milliseconds(*idle - process.start()).count();
    sample.cpuMs = cpuMilliseconds(process.pid());
    sample.peakKiB = peakResidentKiB(process.pid());
    return sample;
}

// With the default 21 runs, measure is called 46 times: 4 warm-up calls, then 21 pairs, of which
// main goes first in 11 (i = 0, 2, ... 20) and second in 10.
void Bench::pairs(const std::string& name, const std::string& unit, double startupGoal,
                  const std::function<Sample(bool isMain)>& measure)
{
    for (int i = 0; i < warmUpRuns; ++i) {
        measure(true);
        measure(false);
    }
    std::vector<Sample> mains;
    std::vector<Sample> references;
    for (int i = 0; i < options_.runs; ++i) {
        const bool mainFirst = i % 2 == 0;
        const Sample first = measure(mainFirst);
        const Sample second = measure(!mainFirst);
        mains.push_back(mainFirst ? first : second);
        references.push_back(mainFirst ? second : first);
        if (options_.verbose) {
            std::fprintf(stderr, "  pair %2d: main %.1f ms %.0f KiB, reference %.1f ms %.0f KiB\n", i,
                         mains.back().startupMs, mains.back().peakKiB, references.back().startupMs,
                         references.back().peakKiB);
        }
    }
    const auto report = [&](const std::string& what, const std::string& whatUnit, double Sample::*member,
                            const std::string& goal, double limit) {
        const std::vector<double> mainValues = field(mains, member);
        const std::vector<double> referenceValues = field(references, member);
        // The ratio is taken within each pair before the median, so it can differ from the
        // quotient of the two medians shown. Main 100, 120, 200 against 100, 100, 250 gives ratios
        // 1.0, 1.2, 0.8 and a median of 1.0, while the medians are 120 and 100.
        const double ratio = median(ratios(mainValues, referenceValues));
        // The verdict uses the unrounded ratio: 1.0502 against 1.05 prints as 1.050 and still
        // counts as MISSED. An empty goal means no verdict, and limit is then not looked at.
        row(what, whatUnit, median(mainValues), median(referenceValues), fixed(ratio, 3), goal,
            goal.empty() ? "" : (ratio <= limit ? "met" : "MISSED"));
    };
    report(name, unit, &Sample::startupMs, atMost(startupGoal, 2), startupGoal);
    report("  CPU time by then", "ms", &Sample::cpuMs, "", 0);
    report("  peak resident memory, window drawn", "KiB", &Sample::peakKiB, atMost(memoryGoal, 2), memoryGoal);
}

void Bench::launcherPairs()
{
    // The launcher's goal is its tick plus main's own start-up plus at most
    // launcherExcessGoalMs.
    const auto launched = [this] { return paintRun(options_.launcher, options_.mainTitle, "xcb"); };
    // Both lambdas wait for main's title, so both clocks stop at the same kind of window; only the
    // program that starts the clock differs.
    const auto direct = [this] { return paintRun(options_.mainProgram, options_.mainTitle, "xcb"); };
    for (int i = 0; i < warmUpRuns; ++i) {
        launched();
        direct();
    }
    std::vector<double> launchedTimes;
    std::vector<double> directTimes;
    std::vector<double> overheads;
    for (int i = 0; i < options_.runs; ++i) {
        const bool launcherFirst = i % 2 == 0;
        const Sample first = launcherFirst ? launched() : direct();
        const Sample second = launcherFirst ? direct() : launched();
        const Sample& viaLauncher = launcherFirst ? first : second;
        const Sample& mainAlone = launcherFirst ? second : first;
        launchedTimes.push_back(viaLauncher.startupMs);
        directTimes.push_back(mainAlone.startupMs);
        // What the launcher adds beyond its tick: 412 ms through it and 305 ms without give 412 -
        // 305 - 100 = 7 ms, within the goal. Noise can make it negative, which also meets the
        // goal.
        overheads.push_back(viaLauncher.startupMs - mainAlone.startupMs - launcherTick.count());
        if (options_.verbose) {
            std::fprintf(stderr, "  pair %2d: launcher %.1f ms, main %.1f ms\n", i, viaLauncher.startupMs,
                         mainAlone.startupMs);
        }
    }
    const double overhead = median(overheads);
    // New headings, since the columns change meaning: the fourth now holds an excess in
    // milliseconds, not a ratio.
    std::printf("%-44s %12s %12s %8s %8s %s\n", "", "Quillstart", "main alone", "excess", "", "");
    row("launcher start to main's window painted", "ms", median(launchedTimes), median(directTimes), fixed(overhead, 1),
        atMost(launcherExcessGoalMs, 0), overhead <= launcherExcessGoalMs ? "met" : "MISSED");
    std::printf("  (excess: median over pairs of launcher - main alone - the 100 ms tick, in ms)\n");
}

} // namespace quillet::startup

namespace quillet::startup {

void Bench::instructionPairs()
{
    const std::optional<std::filesystem::path> valgrind = findValgrind();
    if (!valgrind) {
        std::printf("instructions to the idle event loop: not counted (no valgrind on PATH)\n");
        return;
    }
    const bool onX11 = std::getenv("DISPLAY") != nullptr;
    const std::vector<std::string> programEnvironment = environment(onX11 ? "xcb" : "offscreen");
    const auto count = [&](const std::filesystem::path& program) {
        const std::optional<double> instructions = instructionsToIdle(
            *valgrind, program, programEnvironment, options_.workDirectory, log_, temporary_ / "callgrind");
        if (!instructions) {
            failRun("callgrind counted no instructions of " + program.string());
        }
        // In millions, to fit the table: 1,234,500,000 instructions become 1234.5.
        return *instructions / 1e6;
    };
    std::vector<double> mains;
    std::vector<double> references;
    // There are no warm-up runs here. The default three pairs make six callgrind runs, with main
    // first in pairs 0 and 2.
    for (int i = 0; i < options_.instructionRuns; ++i) {
        const bool mainFirst = i % 2 == 0;
        const double first = count(mainFirst ? options_.mainProgram : options_.reference);
        const double second = count(mainFirst ? options_.reference : options_.mainProgram);
        mains.push_back(mainFirst ? first : second);
        references.push_back(mainFirst ? second : first);
        if (options_.verbose) {
            std::fprintf(stderr, "  pair %2d: main %.2f M, reference %.2f M instructions\n", i, mains.back(),
                         references.back());
        }
    }
    const double ratio = median(ratios(mains, references));
    row(onX11 ? "instructions to idle, X11, callgrind" : "instructions to idle, offscreen, callgrind", "M",
        median(mains), median(references), fixed(ratio, 3), atMost(instructionGoal, 2),
        ratio <= instructionGoal ? "met" : "MISSED");
}

} // namespace quillet::startup
