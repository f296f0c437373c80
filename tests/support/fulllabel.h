// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/labelpage.h"

namespace quillet::testing {

// A full label: a name of 20 letters, ten entries, and comments long enough to
// reach the label's right edge (cut there).
inline LabelJob fullLabel(int column, int line)
{
    LabelJob job;
    job.column = column;
    job.line = line;
    job.diskName = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    for (int i = 0; i < printLines; ++i) {
        const auto at = static_cast<std::size_t>(i);
        job.entries.at(at) = QStringLiteral("ENTRY%1").arg(i);
        job.comments.at(at) = QStringLiteral("remark about file %1").arg(i);
    }
    return job;
}

} // namespace quillet::testing
