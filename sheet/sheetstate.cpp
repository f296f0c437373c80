#include "sheet/sheetstate.h"

namespace quillet {

SheetState SheetState::fromText(const QString& text)
{
    SheetState state;
    if (text.size() != labels) {
        return state;
    }
    for (int i = 0; i < labels; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('1')) {
            state.used_.set(static_cast<std::size_t>(i));
        } else if (c != QLatin1Char('0')) {
            return {};
        }
    }
    return state;
}

QString SheetState::toText() const
{
    QString text;
    for (int i = 0; i < labels; ++i) {
        text += isUsed(i) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

void SheetState::setUsed(int label)
{
    if (label >= 0 && label < labels) {
        used_.set(static_cast<std::size_t>(label));
    }
}

int SheetState::firstFree() const { return nextFreeAfter(labels - 1); }

int SheetState::nextFreeAfter(int label) const
{
    for (int step = 1; step <= labels; ++step) {
        const int candidate = (label + step) % labels;
        if (!isUsed(candidate)) {
            return candidate;
        }
    }
    return -1;
}

} // namespace quillet
