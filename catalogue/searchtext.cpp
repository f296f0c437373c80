// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/searchtext.h"

#include "text/text.h"

#include <QChar>
#include <algorithm>
#include <utility>

namespace quillet {

namespace {

// Combining marks are not among the kinds kept, so text has to be folded before it is split: an
// accent standing as a mark of its own would end the word it belongs to.
bool inWord(char32_t c)
{
    // The full-text index's tokenizer (unicode61) keeps letters, digits and
    // private-use characters in a word and splits at everything else; a
    // query word must never hold a character it would split at.
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Other_PrivateUse: return true;
    default: return false;
    }
}

// Letters that no decomposition takes apart, as their plain letters.
QString plainLetter(char32_t c)
{
    // Only small letters are listed, because folded() case folds before it asks: Ø arrives here as
    // ø. An empty result tells it to keep the character as it is.
    switch (c) {
    case U'ß': return QStringLiteral("ss");
    case U'æ': return QStringLiteral("ae");
    case U'œ': return QStringLiteral("oe");
    case U'ø': return QStringLiteral("o");
    case U'đ': return QStringLiteral("d");
    case U'ł': return QStringLiteral("l");
    case U'ı': return QStringLiteral("i");
    default: return {};
    }
}

// Passes empty fields too, with an index from 0, so callers that want only filled ones must check.
// Entries come before comments, and matchedFields() takes its result order from this.
template <typename Each>
void forEachField(const std::array<QString, printLines>& entries, const std::array<QString, printLines>& comments,
                  const Each& each)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        each(Matched::Field::Entry, i, entries.at(i));
    }
    for (std::size_t i = 0; i < comments.size(); ++i) {
        each(Matched::Field::Comment, i, comments.at(i));
    }
}

// The words of a folded text: runs of letters, digits and private-use
// characters, the characters the index's tokenizer keeps in a word.
QStringList wordsOf(const QString& foldedText)
{
    QStringList words;
    const QList<uint> characters = foldedText.toUcs4();
    qsizetype start = 0; // in UTF-16 units
    qsizetype at = 0;
    for (const uint c : characters) {
        // The loop steps by whole characters but mid() counts UTF-16 units, so a character outside
        // the basic plane must move the position by two.
        const qsizetype width = QChar::requiresSurrogates(c) ? 2 : 1;
        if (!inWord(c)) {
            // Separators in a row leave nothing between them, and this keeps empty words out. In
            // "report-7 b" the hyphen at 6 ends "report" and the space at 8 ends "7"; "b" is added
            // after the loop.
            if (at > start) {
                words.append(foldedText.mid(start, at - start));
            }
            start = at + width;
        }
        at += width;
    }
    if (at > start) {
        words.append(foldedText.mid(start, at - start));
    }
    return words;
}

} // namespace

QString folded(const QString& text)
{
    // Plain ASCII, the most of what is typed, only needs its case folded.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        // Empty text also passes the test above and comes back empty.
        return text.toLower();
    }
    // Decomposed, an accent is a mark of its own, and goes; what is left is
    // case folded and composed again (Hangul decomposes too).
    std::u32string plain;
    // É becomes E and a mark, then e and the mark, and the loop drops the mark. The compatibility
    // form also takes apart joined characters such as ﬁ, giving f and i.
    for (const char32_t c : text.normalized(QString::NormalizationForm_KD).toCaseFolded().toUcs4()) {
        if (QChar::category(c) == QChar::Mark_NonSpacing) {
            continue;
        }
        if (const QString letter = plainLetter(c); !letter.isEmpty()) {
            plain.append(letter.toStdU32String());
        } else {
            plain.push_back(c);
        }
    }
    return QString::fromStdU32String(plain).normalized(QString::NormalizationForm_C);
}

QStringList searchWords(const QString& typed)
{
    QStringList words;
    for (const QString& piece : typed.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        words.append(wordsOf(folded(entryFor(piece))));
    }
    words.removeDuplicates();
    return words;
}

QString fullTextQuery(const QStringList& words)
{
    QStringList terms;
    for (const QString& word : words) {
        // The word is quoted without escaping, which holds only while words come from wordsOf(),
        // where no quote mark survives.
        terms.append(QLatin1Char('"') + word + QStringLiteral("\"*"));
    }
    // Terms side by side must all match in FTS5, so each further word narrows the search.
    return terms.join(QLatin1Char(' '));
}

namespace {

// Each entry and comment typed, folded, each after a line break of its own.
QString foldedFields(const std::array<QString, printLines>& entries, const std::array<QString, printLines>& comments)
{
    QString lines;
    forEachField(entries, comments, [&lines](Matched::Field, std::size_t, const QString& text) {
        if (!text.isEmpty()) {
            lines += QLatin1Char('\n') + folded(text);
        }
    });
    return lines;
}

} // namespace

QString indexedWords(const QString& diskName, const std::array<QString, printLines>& entries,
                     const std::array<QString, printLines>& comments)
{
    QStringList tails;
    for (const QString& word : wordsOf(folded(diskName))) {
        for (qsizetype from = 0; from < word.size(); ++from) {
            if (!word.at(from).isLowSurrogate()) {
                tails.append(word.mid(from));
            }
        }
    }
    return tails.join(QLatin1Char(' ')) + foldedFields(entries, comments);
}

QString foldedText(const QString& diskName, const std::array<QString, printLines>& entries,
                   const std::array<QString, printLines>& comments)
{
    return folded(diskName) + foldedFields(entries, comments);
}

QList<Matched> matchedFields(const QString& diskName, const std::array<QString, printLines>& entries,
                             const std::array<QString, printLines>& comments, const QStringList& words)
{
    const QStringList disk = wordsOf(folded(diskName));
    // Each field's words, folded once; entries first, as the form has them.
    std::array<QStringList, 2 * printLines> fieldWords;
    forEachField(entries, comments, [&](Matched::Field field, std::size_t i, const QString& text) {
        // Entries fill the first printLines slots and comments the rest; the flags in told use the
        // same numbering.
        fieldWords.at(field == Matched::Field::Entry ? i : printLines + i) = wordsOf(folded(text));
    });
    const auto any = [](const QStringList& in, const auto& holds) {
        return std::any_of(in.cbegin(), in.cend(), holds);
    };
    // Each word is told once, by the first field that holds it.
    std::array<bool, 2 * printLines> told{};
    for (const QString& word : words) {
        const auto starts = [&word](const QString& w) { return w.startsWith(word); };
        const auto holds = [&word](const QString& w) { return w.contains(word); };
        if (any(disk, holds)) {
            continue;
        }
        // Where the index finds it, else where a search without the index does.
        auto found = std::find_if(fieldWords.cbegin(), fieldWords.cend(),
                                  [&](const QStringList& field) { return any(field, starts); });
        // The second pass runs only if no field has a word starting this way. For "port", a
        // comment "port 5" is chosen over an earlier entry "report".
        if (found == fieldWords.cend()) {
            found = std::find_if(fieldWords.cbegin(), fieldWords.cend(),
                                 [&](const QStringList& field) { return any(field, holds); });
        }
        if (found != fieldWords.cend()) {
            // Two words found in one field set the same flag, so the field is listed once.
            told.at(static_cast<std::size_t>(found - fieldWords.cbegin())) = true;
        }
    }
    QList<Matched> matched;
    forEachField(entries, comments, [&](Matched::Field field, std::size_t i, const QString& text) {
        if (told.at(field == Matched::Field::Entry ? i : printLines + i)) {
            // Lines are numbered from 1 here, and the text is given as it was entered, not folded.
            matched.append({field, static_cast<int>(i) + 1, text});
        }
    });
    return matched;
}

} // namespace quillet
