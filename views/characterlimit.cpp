// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/characterlimit.h"

#include "text/text.h"

namespace quillet {

namespace {

// The index of the start of the character that ends at `end`.
qsizetype characterStart(QStringView text, qsizetype end)
{
    if (end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate()) {
        return end - 2;
    }
    return end - 1;
}

} // namespace

CharacterLimit::CharacterLimit(int limit, QObject* parent)
    : QValidator(parent)
    , limit_(limit)
{
}

QValidator::State CharacterLimit::validate(QString& input, int& pos) const
{
    qsizetype excess = characterCount(input) - limit_;
    // What was just typed or pasted lies before the cursor; without a cursor
    // to go by, the end of the text goes.
    qsizetype end = pos > 0 ? pos : input.size();
    while (excess > 0 && end > 0) {
        const qsizetype start = characterStart(input, end);
        input.remove(start, end - start);
        if (pos >= end) {
            pos -= static_cast<int>(end - start);
        }
        end = start > 0 ? start : input.size();
        --excess;
    }
    return Acceptable;
}

} // namespace quillet
