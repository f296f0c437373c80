#pragma once

// Which labels of the sheet in the tray are already printed on. Labels are
// numbered in reading order: 0 top left, 1 top centre, 2 top right, 3 middle
// left ... 8 bottom right. The state is kept between runs as a short text,
// one character a label in reading order ("1" used, "0" free); anything else
// read back (missing, garbled, of another length) counts as a new sheet.

#include <QString>
#include <bitset>

namespace quillet {

class SheetState {
public:
    static constexpr int labels = 9;

    static SheetState fromText(const QString& text);
    QString toText() const;

    bool isUsed(int label) const { return label >= 0 && label < labels && used_.test(static_cast<std::size_t>(label)); }
    void setUsed(int label);
    bool isFull() const { return used_.all(); }
    bool isNew() const { return used_.none(); }
    std::bitset<labels> used() const { return used_; }

    // The first free label in reading order; -1 when every one is used.
    int firstFree() const;
    // The first free label after `label` in reading order, going round to
    // the top left after the bottom right; -1 when every one is used.
    int nextFreeAfter(int label) const;

private:
    std::bitset<labels> used_;
};

} // namespace quillet
