// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/form.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace quillet {

namespace {

const QString formFamily = QStringLiteral("MS Sans Serif");

// The face the form's text is drawn in: the form's own where it is installed,
// else the family the desktop's own font resolves to (not its alias, "Sans
// Serif", which would have to be matched again for every size). Named
// directly rather than as a substitute: Qt looks a family up, and works out
// fallbacks for it, before it tries a substitute, so a face that is not
// installed would cost that search for every size asked for.
QString formFace()
{
    static const QString face =
        QFontDatabase::styles(formFamily).isEmpty() ? QFontInfo(QGuiApplication::font()).family() : formFamily;
    return face;
}

} // namespace

QFont formFont(double points)
{
    QFont font(formFace());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace quillet
