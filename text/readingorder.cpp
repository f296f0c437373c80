// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/readingorder.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quillet {

namespace {

// The C locale names no language; the root collation is what a reader of a
// sorted list expects then, not the code-point order QCollator uses for it.
QLocale collationLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

} // namespace

ReadingOrder::ReadingOrder()
    : collator_(collationLocale())
{
}

bool ReadingOrder::lessThan(const QString& a, const QString& b) const
{
    const int order = collator_.compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

// Sorting 100,000 names through the collator costs several times reading
// them (even with its sort keys), so they are sorted first by a model of the
// collation that is cheap to compute, and the collator then only checks and
// mends that order:
//
// - For ASCII the collation is a comparison on levels: first the sequence of
//   the characters' primary weights (letters regardless of case), then that
//   of their case weights. The weights are learnt by sorting the ASCII
//   characters with the collator, and the model is checked against the
//   collator on every pair of printable characters; where a locale joins
//   letters (a contraction, as "ch" in Czech) the check fails and each
//   neighbour pair of the result is checked.
// - A name with any other character gets an approximate key (an accented
//   letter weighs as its base letter) and is checked against its neighbours.
// - The names out of order are taken out, sorted by the collator and put
//   back by binary search; when there are many, the whole list is sorted by
//   the collator's keys instead.
void ReadingOrder::sort(QStringList& names) const
{
    constexpr qsizetype fewNames = 64;
    if (names.size() < fewNames) {
        std::sort(names.begin(), names.end(), [this](const QString& a, const QString& b) { return lessThan(a, b); });
        return;
    }
    const AsciiWeights& weights = asciiWeights();

    // Each key: the primary weights, a 1, then the case weights; all weights
    // are 2 or more, so a shorter sequence comes first.
    std::string buffer;
    std::vector<std::pair<std::size_t, std::size_t>> spans; // offset and length in buffer
    std::vector<bool> checked(static_cast<std::size_t>(names.size()), !weights.exact);
    spans.reserve(static_cast<std::size_t>(names.size()));
    // Two weights a character at most and the 1: the buffer is made once at
    // its largest and written through, byte by byte, then cut to what was
    // written.
    std::size_t characters = 0;
    for (const QString& name : std::as_const(names)) {
        characters += static_cast<std::size_t>(name.size());
    }
    buffer.resize(2 * characters + static_cast<std::size_t>(names.size()));
    std::size_t written = 0;
    std::string caseWeights;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        caseWeights.resize(static_cast<std::size_t>(name.size()));
        std::size_t cases = 0;
        const std::size_t start = written;
        for (const QChar character : name) {
            char16_t unit = character.unicode();
            if (unit >= 128) {
                checked[static_cast<std::size_t>(i)] = true;
                const QString decomposed = character.decomposition();
                unit = !decomposed.isEmpty() && decomposed.at(0).unicode() < 128 ? decomposed.at(0).unicode() : 0;
                if (unit == 0) {
                    buffer[written++] = '\xfe';
                    caseWeights[cases++] = '\x02';
                    continue;
                }
            }
            if (weights.primary[unit] != 0) {
                buffer[written++] = static_cast<char>(weights.primary[unit]);
                caseWeights[cases++] = static_cast<char>(weights.tertiary[unit]);
            }
        }
        buffer[written++] = '\x01';
        std::copy_n(caseWeights.data(), cases, buffer.data() + written);
        written += cases;
        spans.emplace_back(start, written - start);
    }
    buffer.resize(written);

    // The first eight bytes of each key, as one number, settle most
    // comparisons without reaching into the buffer.
    struct Entry {
        std::uint64_t prefix;
        qsizetype index;
    };
    std::vector<Entry> order(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        std::uint64_t prefix = 0;
        const auto [offset, length] = spans[i];
        for (std::size_t k = 0; k < sizeof prefix; ++k) {
            prefix = (prefix << 8) | (k < length ? static_cast<unsigned char>(buffer[offset + k]) : 0U);
        }
        order[i] = {prefix, static_cast<qsizetype>(i)};
    }
    const auto key = [&](qsizetype index) {
        const auto [offset, length] = spans[static_cast<std::size_t>(index)];
        return std::string_view(buffer.data() + offset, length);
    };
    std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        const int byKey = key(a.index).compare(key(b.index));
        return byKey != 0 ? byKey < 0 : names.at(a.index) < names.at(b.index);
    });

    // Keep each name that is in order after the last one kept; the rest are
    // mended below.
    std::vector<qsizetype> kept;
    std::vector<qsizetype> misplaced;
    kept.reserve(order.size());
    const std::size_t tooMany = order.size() / 16;
    for (const Entry& entry : order) {
        const bool check = checked[static_cast<std::size_t>(entry.index)];
        if (!kept.empty() && (check || checked[static_cast<std::size_t>(kept.back())])
            && lessThan(names.at(entry.index), names.at(kept.back()))) {
            misplaced.push_back(entry.index);
            if (misplaced.size() > tooMany) {
                sortByKeys(names);
                return;
            }
            continue;
        }
        kept.push_back(entry.index);
    }
    const auto byName = [&](qsizetype a, qsizetype b) { return lessThan(names.at(a), names.at(b)); };
    std::sort(misplaced.begin(), misplaced.end(), byName);
    QStringList sorted;
    sorted.reserve(names.size());
    auto from = kept.cbegin();
    for (const qsizetype index : misplaced) {
        const auto to = std::upper_bound(from, kept.cend(), index, byName);
        for (; from != to; ++from) {
            sorted.append(std::move(names[*from]));
        }
        sorted.append(std::move(names[index]));
    }
    for (; from != kept.cend(); ++from) {
        sorted.append(std::move(names[*from]));
    }
    names = std::move(sorted);
}

void ReadingOrder::sortByKeys(QStringList& names) const
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : std::as_const(names)) {
        keys.push_back(collator_.sortKey(name));
    }
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byKey = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
        return byKey != 0 ? byKey < 0 : names.at(a) < names.at(b);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype index : order) {
        sorted.append(std::move(names[index]));
    }
    names = std::move(sorted);
}

const ReadingOrder::AsciiWeights& ReadingOrder::asciiWeights() const
{
    if (ascii_) {
        return *ascii_;
    }
    // Learnt once a process for each locale: every window's file list sorts
    // with the same collation, and only the window's thread sorts.
    static std::vector<std::pair<QString, AsciiWeights>> learnt;
    const QString locale = collator_.locale().bcp47Name();
    const auto known =
        std::find_if(learnt.cbegin(), learnt.cend(), [&locale](const auto& entry) { return entry.first == locale; });
    ascii_ = known != learnt.cend() ? known->second : learnAsciiWeights();
    if (known == learnt.cend()) {
        learnt.emplace_back(locale, *ascii_);
    }
    return *ascii_;
}

ReadingOrder::AsciiWeights ReadingOrder::learnAsciiWeights() const
{
    AsciiWeights weights;
    const auto text = [](char16_t first, char16_t second = 0) {
        const std::array<QChar, 2> units{QChar(first), QChar(second)};
        return QString(units.data(), second == 0 ? 1 : 2);
    };
    std::vector<char16_t> weighed;
    for (char16_t unit = 1; unit < 128; ++unit) {
        if (collator_.compare(text(unit, u'a'), text(u'a')) != 0) {
            weighed.push_back(unit);
        }
    }
    std::stable_sort(weighed.begin(), weighed.end(),
                     [this, &text](char16_t a, char16_t b) { return collator_.compare(text(a), text(b)) < 0; });
    // Two neighbours share a primary weight when a later difference at the
    // primary level outweighs theirs: "ab" after "Aa".
    unsigned char primary = 1;
    unsigned char tertiary = 2;
    for (std::size_t i = 0; i < weighed.size(); ++i) {
        if (i > 0 && collator_.compare(text(weighed[i - 1], u'b'), text(weighed[i], u'a')) > 0) {
            ++tertiary;
        } else {
            ++primary;
            tertiary = 2;
        }
        weights.primary[weighed[i]] = primary;
        weights.tertiary[weighed[i]] = tertiary;
    }

    // The check: every string of two printable characters, sorted by the
    // model, must be in the collator's order. A model key of two
    // characters (at most two primary weights, the 1, two case weights) fits
    // in one number, as a string compares: zeros after a shorter key put it
    // first, since every weight is 1 or more; equal keys go by code point.
    struct Keyed {
        std::uint64_t key;
        char16_t first;
        char16_t second;
        bool operator<(const Keyed& other) const
        {
            return std::tie(key, first, second) < std::tie(other.key, other.first, other.second);
        }
    };
    std::vector<Keyed> keyed;
    keyed.reserve(95 * 95);
    for (char16_t first = 0x20; first < 0x7f; ++first) {
        for (char16_t second = 0x20; second < 0x7f; ++second) {
            std::uint64_t primaries = 0;
            std::uint64_t cases = 0;
            int weightsSeen = 0;
            for (const char16_t unit : {first, second}) {
                if (weights.primary[unit] != 0) {
                    primaries = (primaries << 8) | weights.primary[unit];
                    cases = (cases << 8) | weights.tertiary[unit];
                    ++weightsSeen;
                }
            }
            const std::uint64_t key = (((primaries << 8) | 1U) << (8 * weightsSeen)) | cases;
            // Left-aligned in the number's eight bytes, as a string of that many bytes compares.
            keyed.push_back({key << (8 * (8 - (2 * weightsSeen + 1))), first, second});
        }
    }
    std::sort(keyed.begin(), keyed.end());
    weights.exact = true;
    for (std::size_t i = 1; i < keyed.size() && weights.exact; ++i) {
        weights.exact = lessThan(text(keyed[i - 1].first, keyed[i - 1].second), text(keyed[i].first, keyed[i].second));
    }
    return weights;
}

} // namespace quillet
