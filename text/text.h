// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small text helpers that every layer uses; this folder depends on nothing
// but Qt Core.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillet {

// Messages are composed line by line, joined by a carriage return and a line
// feed; the message boxes show each as one line break.
inline const QString crlf = QStringLiteral("\r\n");

// Characters as a person counts them: a pair of surrogates (a character
// outside the Basic Multilingual Plane, an emoji say) is one; a lone
// surrogate counts as one too.
qsizetype characterCount(QStringView text);

// The entry for a file: its name without its extension, which is its last dot
// and what follows when the name has a dot that is not its first character.
// "REPORT.DOC" gives "REPORT", "photo.jpeg" "photo", "Makefile" and ".profile"
// stay whole.
QString entryFor(const QString& fileName);

// `items` as a list in a sentence: "a", "a and b", "a, b and c"; clauses
// that hold commas of their own take ", and" before the last.
QString listed(const QStringList& items, const QString& beforeLast = QStringLiteral(" and "));

} // namespace quillet
