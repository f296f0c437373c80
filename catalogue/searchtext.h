// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a search compares text: both sides are folded first, so case and
// accents weigh nothing (ÉCOLE, école and ecole are one word), and split into
// words, runs of letters and digits. A typed word is found where a word of an
// entry or comment begins with it, or anywhere in a word of the disk name:
//   typed text -> searchWords() -> fullTextQuery() for the full-text index
//   a label -> indexedWords() (what the full-text index holds of it) and
//     foldedText() (what a search without that index reads)
//   a label found + the words -> matchedFields(): which entries and comments
//     held them, for its line in the list

#include "catalogue/catalogue.h"

#include <QStringList>

namespace quillet {

// `text` without its accents, case folded: "Straße Café" -> "strasse cafe".
// Letters that carry their stroke or ligature in themselves (ø, ł, æ, œ)
// fold to the plain letters a keyboard types for them.
QString folded(const QString& text);

// The folded words that `typed` looks for. A file name typed whole
// ("REPORT.DOC") is looked for as the entry the window made of it
// ("REPORT", entryFor() in text/text.h).
QStringList searchWords(const QString& typed);

// The full-text index's query for every word, each as the start of a word:
// "report"* "weekly"*.
QString fullTextQuery(const QStringList& words);

// What the full-text index holds of a label: every tail of every word of its
// folded disk name (so a part of the name is the start of one), then its
// folded entries and comments.
QString indexedWords(const QString& diskName, const std::array<QString, printLines>& entries,
                     const std::array<QString, printLines>& comments);

// The folded disk name, entries and comments, one a line.
QString foldedText(const QString& diskName, const std::array<QString, printLines>& entries,
                   const std::array<QString, printLines>& comments);

// The entries and comments `words` were found in: for each word the disk
// name does not hold, the first field, in the form's order (entries first),
// that holds it as the index finds it (at the start of a word), else
// anywhere (as a search without the index finds it).
QList<Matched> matchedFields(const QString& diskName, const std::array<QString, printLines>& entries,
                             const std::array<QString, printLines>& comments, const QStringList& words);

} // namespace quillet
