// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/form.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace quillet {

namespace {
const QString formFamily = QStringLiteral("MS Sans Serif");
}

QFont formFont(double points)
{
    // Naming the stand-in once spares a font-matching fallback for every size
    // asked for. It is used only where the face itself is not installed.
    if (QFont::substitutes(formFamily).isEmpty()) {
        // The family the desktop's own font resolves to, not its alias
        // ("Sans Serif"), which would have to be matched again.
        QFont::insertSubstitution(formFamily, QFontInfo(QGuiApplication::font()).family());
    }
    QFont font(formFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace quillet
