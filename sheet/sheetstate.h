// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which labels of the sheet in the tray are already printed on. The state is
// kept between runs as a short text, one character a label in reading order
// ("1" used, "0" free); anything else read back (missing, garbled, of another
// length) counts as a new sheet.

#include "sheet/labels.h"

#include <QList>
#include <QString>
#include <bitset>
#include <optional>

namespace quillet {

class SheetState {
public:
    static SheetState fromText(const QString& text);
    QString toText() const;

    bool isUsed(Label label) const { return used_.test(static_cast<std::size_t>(label.index())); }
    void setUsed(Label label) { used_.set(static_cast<std::size_t>(label.index())); }
    void setFree(Label label) { used_.reset(static_cast<std::size_t>(label.index())); }
    bool isFull() const { return used_.all(); }
    bool isNew() const { return used_.none(); }

    // The first free label in reading order; none when every one is used.
    std::optional<Label> firstFree() const;
    // The first free label after `label` in reading order, going round to
    // the top left after the bottom right; none when every one is used.
    std::optional<Label> nextFreeAfter(Label label) const;
    // The labels `copies` copies from `chosen` on are printed on (Copies in
    // Several Labels): `chosen` when it is free, then the free ones after it
    // in reading order (round from the bottom right to the top left), as
    // many as there are up to `copies`; in reading order.
    QList<Label> freeLabelsFrom(Label chosen, int copies) const;

    friend bool operator==(const SheetState&, const SheetState&) = default;

private:
    std::bitset<Label::count> used_;
};

} // namespace quillet
