// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/startup/instructions.h"

#include "bench/common/procfs.h"
#include "bench/startup/procsample.h"
#include "bench/startup/spawn.h"

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace quillet::startup {

namespace {

// Valgrind starts slowly and runs the program slowly.
constexpr auto idleDeadline = std::chrono::seconds(120);

// The "totals: N" line callgrind ends its file with.
std::optional<double> totals(const std::filesystem::path& file)
{
    std::istringstream lines(bench::readFile(file));
    constexpr std::string_view key = "totals:";
    for (std::string line; std::getline(lines, line);) {
        // The first line that starts with the key decides. strtod skips the blank after the colon
        // and stops where the number ends, so "totals: 81234567" gives 81234567.0.
        if (line.starts_with(key)) {
            return std::strtod(line.c_str() + key.size(), nullptr);
        }
    }
    return std::nullopt;
}

} // namespace

// Tries the folders of PATH in their order and takes the first match; with PATH unset the stream
// is empty and the result is nullopt.
std::optional<std::filesystem::path> findValgrind()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "valgrind";
        // An empty entry, as in "/usr/bin::/bin", is skipped, or the candidate would be a bare
        // "valgrind" in the current folder.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<double> instructionsToIdle(const std::filesystem::path& valgrind, const std::filesystem::path& program,
                                         const std::vector<std::string>& environment,
                                         const std::filesystem::path& directory, const std::filesystem::path& log,
                                         const std::filesystem::path& scratch)
{
    std::filesystem::create_directories(scratch);
    // Callgrind puts its process id in place of %p, so process 4321 writes callgrind.4321, the
    // name looked up below.
    const std::filesystem::path pattern = scratch / "callgrind.%p";
    Process process(valgrind, environment, directory, log,
                    {"--tool=callgrind", "--callgrind-out-file=" + pattern.string(), program.string()});
    const pid_t pid = process.pid();
    const bool idle = waitForIdle(pid, process.start() + idleDeadline).has_value();
    // Ended before the file is read, because callgrind writes its totals when the program ends.
    process.terminate();
    std::optional<double> count;
    if (idle) {
        count = totals(scratch / ("callgrind." + std::to_string(pid)));
    }
    std::error_code ignored;
    // Each file in scratch goes, whoever wrote it, so the caller must pass a folder that holds
    // nothing else of use. A failed removal leaves the count as it is.
    for (const auto& file : std::filesystem::directory_iterator(scratch, ignored)) {
        std::filesystem::remove(file.path(), ignored);
    }
    return count;
}

} // namespace quillet::startup
