// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text.h"

namespace quillet {

// Counts each UTF-16 unit except a low surrogate directly after a high one.
qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The i > 0 test keeps at(i - 1) in range.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

} // namespace quillet
