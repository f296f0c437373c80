// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/measuredlabel.h"

#include <QFont>
#include <QHash>
#include <array>

namespace quillet {

namespace {

struct Hints {
    QSize size;
    QSize minimum;
};

// All that QLabel's measuring reads: its text, its font, the screen's
// resolution, and its settings, whether a buddy makes its & a mnemonic among
// them; a height also its width.
struct Measured {
    QString text;
    QFont font;
    std::array<int, 13> settings{};

    friend bool operator==(const Measured&, const Measured&) = default;
    friend size_t qHash(const Measured& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.text, key.font, qHashRange(key.settings.begin(), key.settings.end()));
    }
};

// A session shows a few dozen distinct lines; past this many (a long
// session of printers coming and going) they are measured afresh.
constexpr qsizetype remembered = 256;

template <typename Value>
void remember(QHash<Measured, Value>& table, const Measured& key, const Value& value)
{
    if (table.size() >= remembered) {
        table.clear();
    }
    table.insert(key, value);
}

Measured measuredKey(const QLabel& label, int width)
{
    // Polishing may give the label its style's font: read after it, as QLabel does.
    label.ensurePolished();
    const QMargins margins = label.contentsMargins();
    return {label.text(),
            label.font(),
            {width, label.wordWrap(), int(label.alignment()), int(label.textFormat()), label.buddy() != nullptr,
             label.margin(), label.indent(), label.frameWidth(), margins.left(), margins.top(), margins.right(),
             margins.bottom(), label.logicalDpiY()}};
}

// QLabel computes both hints together, so both are kept together.
Hints measuredHints(const QLabel& label)
{
    static QHash<Measured, Hints> known;
    const Measured key = measuredKey(label, 0);
    if (const auto found = known.constFind(key); found != known.constEnd()) {
        return *found;
    }
    const Hints hints{label.QLabel::sizeHint(), label.QLabel::minimumSizeHint()};
    remember(known, key, hints);
    return hints;
}

} // namespace

QSize MeasuredLabel::sizeHint() const { return measuredHints(*this).size; }

QSize MeasuredLabel::minimumSizeHint() const { return measuredHints(*this).minimum; }

int MeasuredLabel::heightForWidth(int width) const
{
    static QHash<Measured, int> known;
    const Measured key = measuredKey(*this, width);
    if (const auto found = known.constFind(key); found != known.constEnd()) {
        return *found;
    }
    const int height = QLabel::heightForWidth(width);
    remember(known, key, height);
    return height;
}

} // namespace quillet
