// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/common/stats.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace quillet::bench {

// Turns lists of timings into the figures and goal lines a benchmark prints. The median and
// percentile sort copies, so a caller's list keeps its round order, which ratios() needs to pair
// entries by index. The goal functions put the result into words.
double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const double rank = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    // Adding 0.5 before the cast rounds to the nearest index: ten values at 0.9 give rank 8.1, so
    // index 8. The clamp above keeps it inside the list.
    return values[static_cast<std::size_t>(rank + 0.5)];
}

std::vector<double> ratios(const std::vector<double>& numerators, const std::vector<double>& denominators)
{
    std::vector<double> result;
    const std::size_t count = std::min(numerators.size(), denominators.size());
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        result.push_back(numerators[i] / denominators[i]);
    }
    return result;
}

std::string ratioAgainstGoal(double ratio, double goal)
{
    char text[64];
    // The verdict compares the unrounded ratio: 1.204 against 1.2 prints as 1.20 yet says missed.
    std::snprintf(text, sizeof text, "ratio %.2f (goal <= %.2f: %s)", ratio, goal, ratio <= goal ? "met" : "missed");
    return text;
}

std::string againstGoal(double value, double goal, const std::string& unit)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f %s (goal <= %g %s: %s)", value, unit.c_str(), goal, unit.c_str(),
                  value <= goal ? "met" : "missed");
    return text;
}

} // namespace quillet::bench
