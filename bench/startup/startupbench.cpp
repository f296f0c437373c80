// Start-up, memory and launcher benchmarks, measured from outside the
// programs, so that main carries no code of the benchmark's.
//
// How "process start to first painted window" is taken, on an X server:
//   The benchmark is an X client of its own. It watches the root window for
//   maps (SubstructureNotify) and for drawing (a DAMAGE object on the root,
//   reporting raw rectangles; damage to the root includes its children).
//   The clock starts just before the program is spawned. The program's window
//   is recognised by its title when it is mapped; the time is taken when the
//   first damage inside that window arrives. Qt creates its windows with no
//   background (the server paints nothing on map), so that first damage is
//   the program's own first flush of its backing store: the window as drawn.
//   There is no window manager, and nothing else draws on the screen.
//
// Offscreen (QT_QPA_PLATFORM=offscreen), nothing reaches a server, so the
// time is taken when the process first settles in an idle event loop: its
// main thread blocked in poll() with a non-zero timeout (or in ppoll()), read
// from /proc/<pid>/syscall every fifth of a millisecond, and staying so for
// 30 ms. The time is that of the first such sample, so the 30 ms of
// confirmation are not counted. Showing a window offscreen exposes and
// paints it in the event loop's first iterations, before it can block; a
// poll with a zero timeout (work still pending) does not count as idle.
//
// Peak resident memory is VmHWM from /proc/<pid>/status once the window is
// drawn and the process has gone idle, read just before the process is
// killed. CPU time is the sum of the threads' run times (schedstat) at the
// moment the start-up time is taken; it is less disturbed by other load than
// the wall time.
//
// Programs compared are run in turns, the order swapped on every pair, after
// two warm-up runs each that are not counted; figures are medians over the
// pairs, and the goal is judged on the median of the pairs' ratios.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int warmUpRuns = 2;
constexpr auto windowDeadline = std::chrono::seconds(20);
constexpr auto idleStreak = std::chrono::milliseconds(30);
constexpr auto idleSampling = std::chrono::microseconds(200);
constexpr auto launcherTick = Milliseconds(100);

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
    bool verbose = false;
};

struct Sample {
    double startupMs = 0;
    double cpuMs = 0;
    double peakKiB = 0;
};

// A run that cannot be measured ends the benchmark; thrown, so that the
// processes of the run are stopped on the way out.
struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& message) { throw Failure{message}; }

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The process's peak resident set, in KiB.
double peakResidentKiB(pid_t pid)
{
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr);
        }
    }
    return 0;
}

// CPU time of all the process's threads so far, in milliseconds.
double cpuMilliseconds(pid_t pid)
{
    std::error_code error;
    double total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        total += std::strtod(readFile(task.path() / "schedstat").c_str(), nullptr) / 1e6;
    }
    return total;
}

// Whether the main thread is blocked waiting for events: poll() with a
// timeout other than zero, or ppoll(). /proc/<pid>/syscall says "running"
// while the thread runs, else the call's number and arguments.
bool mainThreadIdle(pid_t pid)
{
    constexpr long pollCall = 7;
    constexpr long ppollCall = 271;
    std::istringstream fields(readFile("/proc/" + std::to_string(pid) + "/syscall"));
    std::string number;
    std::string fds;
    std::string count;
    std::string timeout;
    fields >> number >> fds >> count >> timeout;
    if (number.empty() || number == "running") {
        return false;
    }
    const long call = std::strtol(number.c_str(), nullptr, 10);
    if (call == ppollCall) {
        return true;
    }
    return call == pollCall && static_cast<int>(std::strtoul(timeout.c_str(), nullptr, 16)) != 0;
}

// The start of the first stretch of idleStreak in which every sample found
// the main thread idle; nothing when the process ends or the deadline passes.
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
            since = now;
        } else if (now - *since >= idleStreak) {
            return since;
        }
        std::this_thread::sleep_for(idleSampling);
    }
    return std::nullopt;
}

// A program run with a prepared environment and working directory; its
// output goes to a log, emptied on every start, so that a failed run can
// show why.
class Process {
public:
    Process(const std::filesystem::path& program, const std::vector<std::string>& environment,
            const std::filesystem::path& directory, const std::filesystem::path& log)
    {
        std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
        std::vector<char*> envp;
        for (const std::string& entry : environment) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        start_ = Clock::now();
        const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            fail("cannot start " + program.string() + ": " + std::strerror(error));
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { stop(); }

    pid_t pid() const { return pid_; }
    Clock::time_point start() const { return start_; }

    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

private:
    pid_t pid_ = 0;
    Clock::time_point start_;
};

// Children's descendants (main, started detached by the launcher) come back
// to this process, which is their subreaper; collect whatever has ended.
void reapOrphans()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Ends every process still left as this one's child.
void stopChildren()
{
    const std::string parent = std::to_string(::getpid());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // pid (comm) state ppid ...: the command may hold spaces, so count from its end.
        const std::string stat = readFile(entry.path() / "stat");
        std::istringstream rest(stat.substr(stat.rfind(')') + 1));
        std::string state;
        std::string ppid;
        rest >> state >> ppid;
        if (ppid == parent) {
            const auto pid = static_cast<pid_t>(std::stol(name));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
}

void killDetached(pid_t pid)
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

struct PaintedWindow {
    xcb_window_t window = 0;
    pid_t owner = 0; // from _NET_WM_PID
    Clock::time_point mapped;
    Clock::time_point painted;
};

// The benchmark's own connection to the X server.
class Screen {
public:
    Screen()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_) != 0) {
            fail("cannot connect to the X server (is DISPLAY set?)");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            fail("the X server has no DAMAGE extension");
        }
        damageEvent_ = damage->first_event;
        std::free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));

        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(connection_, xcb_generate_id(connection_), root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        netWmName_ = atom("_NET_WM_NAME");
        netWmPid_ = atom("_NET_WM_PID");
        xcb_flush(connection_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen() { xcb_disconnect(connection_); }

    // Lets what is in flight arrive, then forgets it, so a run starts with
    // nothing of the one before.
    void settle()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::free(event);
        }
    }

    // Waits for the window titled `title` to be mapped and then drawn into.
    std::optional<PaintedWindow> waitForPaint(const std::string& title, Clock::time_point deadline,
                                              bool verbose)
    {
        PaintedWindow found;
        xcb_rectangle_t area{};
        while (true) {
            auto event = nextEvent(deadline);
            if (!event) {
                return std::nullopt;
            }
            const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
            if (type == XCB_MAP_NOTIFY && found.window == 0) {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
                if (map->override_redirect == 0 && windowTitle(map->window) == title) {
                    found.window = map->window;
                    found.mapped = Clock::now();
                    found.owner = windowPid(map->window);
                    area = geometry(map->window);
                }
            } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY && found.window != 0) {
                const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
                if (intersects(damage->area, area)) {
                    found.painted = Clock::now();
                    if (verbose) {
                        std::fprintf(stderr, "  first damage %dx%d+%d+%d in window %dx%d+%d+%d\n",
                                     damage->area.width, damage->area.height, damage->area.x, damage->area.y,
                                     area.width, area.height, area.x, area.y);
                    }
                    return found;
                }
            }
        }
    }

    // Waits until `window` is gone (its client has been killed).
    void waitForDestroy(xcb_window_t window)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (auto event = nextEvent(deadline)) {
            if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY
                && reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == window) {
                return;
            }
        }
    }

private:
    using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

    Event nextEvent(Clock::time_point deadline)
    {
        while (true) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                return {event, &std::free};
            }
            if (xcb_connection_has_error(connection_) != 0) {
                fail("lost the connection to the X server");
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return {nullptr, &std::free};
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&descriptor, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1000)));
        }
    }

    xcb_atom_t atom(const char* name)
    {
        const auto length = static_cast<std::uint16_t>(std::strlen(name));
        xcb_intern_atom_reply_t* reply
            = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, length, name), nullptr);
        const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    }

    std::string property(xcb_window_t window, xcb_atom_t name)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        std::string value;
        if (reply != nullptr) {
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
            const int length = xcb_get_property_value_length(reply);
            value.assign(bytes, static_cast<std::size_t>(std::max(length, 0)));
        }
        std::free(reply);
        return value;
    }

    std::string windowTitle(xcb_window_t window)
    {
        std::string title = property(window, netWmName_);
        return title.empty() ? property(window, XCB_ATOM_WM_NAME) : title;
    }

    pid_t windowPid(xcb_window_t window)
    {
        const std::string value = property(window, netWmPid_);
        std::uint32_t pid = 0;
        if (value.size() >= sizeof pid) {
            std::memcpy(&pid, value.data(), sizeof pid);
        }
        return static_cast<pid_t>(pid);
    }

    xcb_rectangle_t geometry(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* reply
            = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        xcb_rectangle_t box{};
        if (reply != nullptr) {
            box = {reply->x, reply->y, reply->width, reply->height};
        }
        std::free(reply);
        return box;
    }

    static bool intersects(const xcb_rectangle_t& a, const xcb_rectangle_t& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t netWmPid_ = XCB_ATOM_NONE;
};

class Bench {
public:
    explicit Bench(Options options)
        : options_(std::move(options))
    {
        char folder[] = "/tmp/quillet-startup-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            fail("cannot make a temporary folder");
        }
        temporary_ = folder;
        // main starts with the disclaimer already agreed, as on every start
        // but the first.
        std::filesystem::create_directories(temporary_ / "config/Quillet");
        std::ofstream(temporary_ / "config/Quillet/Quillet.conf") << "[General]\ndisclaimerAgreed=true\n";
        std::filesystem::create_directory(temporary_ / "runtime");
        std::filesystem::permissions(temporary_ / "runtime", std::filesystem::perms::owner_all);
        log_ = temporary_ / "programs.log";
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;
    ~Bench()
    {
        std::error_code ignored;
        std::filesystem::remove_all(temporary_, ignored);
    }

    void run()
    {
        std::printf("%-44s %12s %12s %8s %8s %s\n", "benchmark", "main", "reference", "ratio", "goal", "");
        if (options_.x11 || options_.launch) {
            screen_.emplace();
        }
        if (options_.x11) {
            pairs("start-up to first paint, X11", "ms", [this](bool isMain) {
                return paintRun(isMain ? options_.mainProgram : options_.reference,
                                isMain ? options_.mainTitle : options_.referenceTitle, "xcb");
            });
        }
        if (options_.offscreen) {
            pairs("start-up to idle event loop, offscreen", "ms", [this](bool isMain) {
                return idleRun(isMain ? options_.mainProgram : options_.reference);
            });
        }
        if (options_.launch) {
            launcherPairs();
        }
    }

private:
    std::vector<std::string> environment(const std::string& platform) const
    {
        std::vector<std::string> result;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view variable(*entry);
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

    [[noreturn]] void failRun(const std::string& what) const
    {
        fail(what + "; the output of that run:\n" + readFile(log_));
    }

    Sample paintRun(const std::filesystem::path& program, const std::string& title, const std::string& platform)
    {
        screen_->settle();
        Process process(program, environment(platform), options_.workDirectory, log_);
        const auto deadline = process.start() + windowDeadline;
        const std::optional<PaintedWindow> window = screen_->waitForPaint(title, deadline, options_.verbose);
        if (!window) {
            failRun("no window \"" + title + "\" was painted by " + program.string());
        }
        Sample sample;
        const pid_t owner = window->owner > 0 ? window->owner : process.pid();
        sample.cpuMs = cpuMilliseconds(owner);
        sample.startupMs = Milliseconds(window->painted - process.start()).count();
        waitForIdle(owner, Clock::now() + windowDeadline);
        sample.peakKiB = peakResidentKiB(owner);
        if (owner != process.pid()) {
            killDetached(owner);
        }
        process.stop();
        screen_->waitForDestroy(window->window);
        reapOrphans();
        return sample;
    }

    Sample idleRun(const std::filesystem::path& program)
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

    static void row(const std::string& name, const std::string& unit, double mainValue, double referenceValue,
                    const std::string& ratio, const std::string& goal, const std::string& verdict)
    {
        const std::string label = name + " (" + unit + ")";
        std::printf("%-44s %12.1f %12.1f %8s %8s %s\n", label.c_str(), mainValue, referenceValue, ratio.c_str(),
                    goal.c_str(), verdict.c_str());
        std::fflush(stdout);
    }

    static std::string fixed(double value, int decimals)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return text;
    }

    // Runs main and the reference in turns and prints start-up (wall and
    // CPU) and peak memory, each as medians and the median of paired ratios.
    void pairs(const std::string& name, const std::string& unit, const std::function<Sample(bool isMain)>& measure)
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
        const auto report = [&](const std::string& what, const std::string& whatUnit, double Sample::*field,
                                const std::string& goal, double limit) {
            std::vector<double> mainValues;
            std::vector<double> referenceValues;
            std::vector<double> ratios;
            for (std::size_t i = 0; i < mains.size(); ++i) {
                mainValues.push_back(mains.at(i).*field);
                referenceValues.push_back(references.at(i).*field);
                ratios.push_back(mains.at(i).*field / references.at(i).*field);
            }
            const double ratio = median(ratios);
            row(what, whatUnit, median(mainValues), median(referenceValues), fixed(ratio, 3), goal,
                goal.empty() ? "" : (ratio <= limit ? "met" : "MISSED"));
        };
        report(name, unit, &Sample::startupMs, "<=1.10", 1.10);
        report("  CPU time by then", "ms", &Sample::cpuMs, "", 0);
        report("  peak resident memory, window drawn", "KiB", &Sample::peakKiB, "<=1.10", 1.10);
    }

    // Quillstart, from its start to main's window painted, against main
    // started directly; the launcher's goal is its 100 ms tick plus main's
    // own start-up plus at most 30 ms.
    void launcherPairs()
    {
        const auto launched = [this] { return paintRun(options_.launcher, options_.mainTitle, "xcb"); };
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
            overheads.push_back(viaLauncher.startupMs - mainAlone.startupMs - launcherTick.count());
            if (options_.verbose) {
                std::fprintf(stderr, "  pair %2d: launcher %.1f ms, main %.1f ms\n", i, viaLauncher.startupMs,
                             mainAlone.startupMs);
            }
        }
        const double overhead = median(overheads);
        std::printf("%-44s %12s %12s %8s %8s %s\n", "", "Quillstart", "main alone", "excess", "", "");
        row("launcher start to main's window painted", "ms", median(launchedTimes), median(directTimes),
            fixed(overhead, 1), "<=30", overhead <= 30 ? "met" : "MISSED");
        std::printf("  (excess: median over pairs of launcher - main alone - the 100 ms tick, in ms)\n");
    }

    Options options_;
    std::filesystem::path temporary_;
    std::filesystem::path log_;
    std::optional<Screen> screen_;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: startup-bench --main PATH --reference PATH [--launcher PATH] [--workdir DIR]\n"
                 "                     [--runs N] [--only x11|offscreen|launcher] [--verbose]\n"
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
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::signal(SIGPIPE, SIG_IGN);
    try {
        Bench bench(options);
        bench.run();
    } catch (const Failure& failure) {
        stopChildren();
        std::fprintf(stderr, "startup-bench: %s\n", failure.message.c_str());
        return 1;
    }
    stopChildren();
    return 0;
}
