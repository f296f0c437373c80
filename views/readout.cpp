// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/readout.h"

#include "text/text.h"

#include <QAccessible>
#include <QLabel>

namespace quillet {

namespace {

QString described(const QString& text)
{
    // Messages break their lines with a carriage return and a line feed, as
    // their boxes show them; a description breaks them with a line feed.
    QString description = text;
    return description.replace(crlf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

void showReadOut(QLabel* line, const QString& text)
{
    const QString description = described(text);
    if (line->text() == text && line->accessibleDescription() == description) {
        return;
    }
    line->setText(text);
    line->setAccessibleDescription(description);
    // Told to accessibility clients, so a screen reader can say the new words.
    QAccessibleEvent changed(line, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

} // namespace quillet
