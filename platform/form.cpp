#include "form.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace quillet {

namespace {
const QString formFamily = QStringLiteral("MS Sans Serif");
}

QFont formFont(double points)
{
    // Naming the stand-in once spares a font-matching fallback for every size
    // asked for.
    if (QFont::substitutes(formFamily).isEmpty() && !QFontDatabase::hasFamily(formFamily)) {
        QFont::insertSubstitution(formFamily, QGuiApplication::font().family());
    }
    QFont font(formFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace quillet
