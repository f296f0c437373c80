// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillet {

// The entry for a file: its name without its extension, which is its last dot
// and what follows when the name has a dot that is not its first character.
// "REPORT.DOC" gives "REPORT", "photo.jpeg" "photo", "Makefile" and ".profile"
// stay whole.
inline QString entryFor(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace quillet
