// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text.h"

namespace quillet {

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips only the second half of a pair, so "a" and an emoji, three units, count 2; i > 0
        // keeps at(i - 1) in range.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

QString entryFor(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // No dot gives -1 and ".profile" gives 0, so both stay whole; "a.tar.gz" gives "a.tar".
    return dot > 0 ? fileName.left(dot) : fileName;
}

QString listed(const QStringList& items, const QString& beforeLast)
{
    // last() below needs a non-empty list; here no items give an empty string, and one gives
    // itself.
    if (items.size() < 2) {
        return items.join(QString());
    }
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + beforeLast + items.last();
}

} // namespace quillet
