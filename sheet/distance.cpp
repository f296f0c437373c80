// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/distance.h"

#include <cmath>

namespace quillet {

namespace {

// Never in digit groups, which the boxes refuse to read.
QLocale ungrouped(const QLocale& locale)
{
    QLocale plain = locale;
    // Added to the locale's own options, so whatever else it sets for numbers still holds.
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain;
}

// Rounded first, so a length just short of 0 is shown as 0 and not as -0.
QString number(double value, int decimals, const QLocale& locale)
{
    // With one decimal, -0.04 is scaled to -0.4 and rounds to -0.0. That compares equal to 0.0, so
    // the literal 0.0 is what gets written.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return ungrouped(locale).toString(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

// The word carries the sign and the number is written without one. A distance that shows as 0.0 mm
// takes the forward word, so -0.1 points across reads "0.0 mm right".
QString along(double points, const QString& forward, const QString& back, const QLocale& locale)
{
    const bool backwards = !showsAsNone(points) && points < 0.0;
    return inMillimetres(std::abs(points), locale) + QLatin1Char(' ') + (backwards ? back : forward);
}

} // namespace

QString inMillimetres(double points, const QLocale& locale)
{
    return number(points / pointsPerMillimetre, 1, locale) + QStringLiteral(" mm");
}

QString inInches(double points, const QLocale& locale)
{
    return number(points / 72.0, 2, locale) + QStringLiteral(" in");
}

QString rightward(double points, const QLocale& locale)
{
    return along(points, QStringLiteral("right"), QStringLiteral("left"), locale);
}

QString downward(double points, const QLocale& locale)
{
    return along(points, QStringLiteral("down"), QStringLiteral("up"), locale);
}

QString plainNumber(double value, const QLocale& locale)
{
    return ungrouped(locale).toString(value, 'g', QLocale::FloatingPointShortest);
}

// Rounds to a tenth of a millimetre just as inMillimetres() does, so the two agree: 0.14 points is
// 0.049 mm and shows as none, 0.15 points is 0.053 mm and shows as 0.1 mm.
bool showsAsNone(double points) { return std::round(points / pointsPerMillimetre * 10.0) == 0.0; }

} // namespace quillet
