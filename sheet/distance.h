// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A length on the paper as the user reads it, from points (1/72 in): in
// millimetres to a tenth, in inches to a hundredth, in the decimal sign of
// `locale`; and a distance along one way of the paper in words. Whatever
// tells the user where a mark or the page lies words it through these, so
// the alignment page, the Line Up window and the Preview say one distance
// the same way.

#include <QLocale>
#include <QString>

namespace quillet {

inline constexpr double pointsPerMillimetre = 72.0 / 25.4;

// "4.4 mm" ("4,4 mm" in German); a length that rounds to 0 is "0.0 mm", never "-0.0 mm".
QString inMillimetres(double points, const QLocale& locale);
// "0.25 in".
QString inInches(double points, const QLocale& locale);

// "4.4 mm right" for a distance of 4.4 mm to the right, "1.5 mm left" for
// one of -1.5 mm.
QString rightward(double points, const QLocale& locale);
// "16.9 mm down", "2.0 mm up".
QString downward(double points, const QLocale& locale);

// A number as the user writes it: in the decimal sign of `locale`, with no
// digit groups and no more decimals than it has ("80", "50,5").
QString plainNumber(double value, const QLocale& locale);

// Whether a distance shows as 0.0 mm.
bool showsAsNone(double points);

} // namespace quillet
