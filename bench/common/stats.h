// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The statistics every benchmark reports with. Machines are shared and
// noisy, so figures are medians and percentiles of several rounds, and two
// programs are compared by the median of the ratios of rounds run in pairs,
// never by one run of each.

#include <string>
#include <vector>

namespace quillet::bench {

// The middle value, or the mean of the two middle ones; 0 for no values.
double median(std::vector<double> values);

// The value at `fraction` (0 to 1) of the sorted values, the nearest rank
// rounded half up: 0.5 of 1, 2, 3, 4 is 3. 0 for no values.
double percentile(std::vector<double> values, double fraction);

// numerators[i] / denominators[i] for every pair of rounds; the shorter
// list decides how many.
std::vector<double> ratios(const std::vector<double>& numerators, const std::vector<double>& denominators);

// How every benchmark states a figure against its goal, the figure at most
// the goal: "ratio 1.12 (goal <= 1.20: met)"; with a unit, such as "ms",
// "4.9 ms (goal <= 20 ms: met)".
std::string ratioAgainstGoal(double ratio, double goal);
std::string againstGoal(double value, double goal, const std::string& unit);

} // namespace quillet::bench
