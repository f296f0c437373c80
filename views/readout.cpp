// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/readout.h"

#include <QAccessible>
#include <QLabel>

namespace quillet {

void showReadOut(QLabel* line, const QString& text)
{
    if (line->text() == text && line->accessibleDescription() == text) {
        return;
    }
    line->setText(text);
    line->setAccessibleDescription(text);
    // Told to accessibility clients, so a screen reader can say the new words.
    QAccessibleEvent changed(line, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

} // namespace quillet
