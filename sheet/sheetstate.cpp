// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheetstate.h"

#include <algorithm>

namespace quillet {

// Turns the set of used labels into text and back, and finds free labels by walking the reading
// order as a ring. Both free-label queries rest on nextFreeAfter(), whose answer when all are used
// becomes none in firstFree() and an empty list in freeLabelsFrom().
SheetState SheetState::fromText(const QString& text)
{
    SheetState state;
    if (text.size() != Label::count) {
        return state;
    }
    for (const Label label : Label::all()) {
        const QChar c = text.at(label.index());
        if (c == QLatin1Char('1')) {
            state.setUsed(label);
        } else if (c != QLatin1Char('0')) {
            return {};
        }
    }
    return state;
}

QString SheetState::toText() const
{
    QString text;
    for (const Label label : Label::all()) {
        text += isUsed(label) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

std::optional<Label> SheetState::firstFree() const { return nextFreeAfter(Label::all().back()); }

std::optional<Label> SheetState::nextFreeAfter(Label label) const
{
    // Counts up to Label::count itself, so the last step comes back to `label`.
    for (int step = 1; step <= Label::count; ++step) {
        const Label candidate = *Label::fromIndex((label.index() + step) % Label::count);
        if (!isUsed(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

QList<Label> SheetState::freeLabelsFrom(Label chosen, int copies) const
{
    QList<Label> labels;
    std::optional<Label> next = isUsed(chosen) ? nextFreeAfter(chosen) : chosen;
    // contains() stops the walk when it comes round to a label already taken.
    while (next && labels.size() < copies && !labels.contains(*next)) {
        labels += *next;
        next = nextFreeAfter(*next);
    }
    // Wrapping can put low indexes last.
    std::sort(labels.begin(), labels.end(), [](Label a, Label b) { return a.index() < b.index(); });
    return labels;
}

} // namespace quillet
