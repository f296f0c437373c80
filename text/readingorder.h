// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>
#include <QStringList>
#include <array>
#include <optional>

namespace quillet {

// The order of a sorted list as a person reads it: by the user's locale,
// case and accents weighing less than the letters; names the collation holds
// equal still get one stable order, by code point. The entry list and the
// file list both sort this way.
class ReadingOrder {
public:
    ReadingOrder();

    bool lessThan(const QString& a, const QString& b) const;
    // Sorts as lessThan() orders, fast enough for 100,000 file names (see
    // the .cpp for how).
    void sort(QStringList& names) const;

private:
    // The collation's weights of the ASCII characters, learnt from the
    // collator itself.
    struct AsciiWeights {
        std::array<unsigned char, 128> primary{};  // 0: ignored by the collation
        std::array<unsigned char, 128> tertiary{}; // case, within one primary weight
        bool exact = false;                        // the model orders every ASCII pair as the collator does
    };
    const AsciiWeights& asciiWeights() const;
    AsciiWeights learnAsciiWeights() const;
    void sortByKeys(QStringList& names) const;

    QCollator collator_;
    mutable std::optional<AsciiWeights> ascii_;
};

} // namespace quillet
