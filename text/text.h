// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small text helpers that every layer uses; this folder depends on nothing
// but Qt Core.

#include <QString>
#include <QStringView>

namespace quillet {

// Messages are composed line by line, joined by a carriage return and a line
// feed; the message boxes show each as one line break.
inline const QString crlf = QStringLiteral("\r\n");

// Characters as a person counts them: a pair of surrogates (a character
// outside the Basic Multilingual Plane, an emoji say) is one; a lone
// surrogate counts as one too.
qsizetype characterCount(QStringView text);

} // namespace quillet
