// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/common/stats.h"

#include <algorithm>
#include <cstddef>

namespace quillet::bench {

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

} // namespace quillet::bench
