// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/common/procfs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillet::bench {

// Reads a /proc file whole as text, then picks one field's number out of its lines.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

double statusKiB(pid_t pid, const std::string& field)
{
    const std::string process = pid == 0 ? std::string("self") : std::to_string(pid);
    std::istringstream status(readFile("/proc/" + process + "/status"));
    // The colon ends the name, so a longer field that begins the same cannot match.
    const std::string key = field + ':';
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) {
            // strtod skips the blanks and stops at the unit: "VmRSS:   5120 kB" gives 5120.
            return std::strtod(line.c_str() + key.size(), nullptr);
        }
    }
    return 0;
}

} // namespace quillet::bench
