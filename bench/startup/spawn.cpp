// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/startup/spawn.h"

#include "bench/common/procfs.h"

#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet::startup {

// Starts the measured programs with posix_spawn and ends what they leave behind. The constructor
// builds the argument and environment lists, sends both output streams to the log and takes the
// start time last, just before the spawn. stop() and terminate() end that process and wait for it.
// Detached processes come back as children of this one once makeSubreaper() has run, which is what
// lets killDetached(), reapOrphans() and stopChildren() wait for them.
Process::Process(const std::filesystem::path& program, const std::vector<std::string>& environment,
                 const std::filesystem::path& directory, const std::filesystem::path& log,
                 const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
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
    // The actions run in the order added, so stdout already points to the log when stderr is
    // copied from it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    start_ = Clock::now();
    const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        pid_ = 0;
        fail("cannot start " + program.string() + ": " + std::strerror(error));
    }
}

void Process::stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // A zero pid makes a second call do nothing; the number may by then belong to another
        // process.
        pid_ = 0;
    }
}

void Process::terminate()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
}

void makeSubreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

// The loop ends both when the remaining children still run (0) and when there are none (-1). It
// takes any ended child's status, so call it after the Process in hand has been stopped.
void reapOrphans()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

void killDetached(pid_t pid)
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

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
        const std::string stat = bench::readFile(entry.path() / "stat");
        // The name itself may hold a bracket: "812 (a) b) S 640" is cut after the last one,
        // leaving state S and parent 640.
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos) {
            continue; // ended while the folder was read
        }
        std::istringstream rest(stat.substr(end + 1));
        std::string state;
        std::string ppid;
        rest >> state >> ppid;
        if (ppid == parent) {
            killDetached(static_cast<pid_t>(std::stol(name)));
        }
    }
}

} // namespace quillet::startup
