// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A decimal number as a person types it into a box, whatever language they
// use: the decimal sign may be "." or "," in every locale, so 1.5 and 1,5
// both mean one and a half. What could mean two numbers is refused rather
// than guessed: a digit group ("1.000" is a thousand in German and one in
// English) never reads as anything.

#include <QLocale>
#include <QStringView>

namespace quillet {

struct DecimalReading {
    enum class Status {
        Number,
        Empty,       // nothing but blanks
        NotANumber,  // a letter, a second sign, no digit at all ...
        DigitGroups, // a group separator, or what reads as one
    };
    Status status = Status::Empty;
    double value = 0.0; // with Number
};

// Reads `text`: blanks around it, an optional sign ("+", "-", "−" or the
// locale's own), digits (ASCII or the locale's), at most one decimal sign
// ("." or ","), digits. A decimal sign may start or end the digits (",5",
// "2."). Refused as digit groups: two decimal signs ("1.000,5"), a blank or
// an apostrophe between digits ("1 000", "1'000"), and one decimal sign with
// exactly three digits after one to three before that do not start with 0
// ("1.000", "12,500"), which one language reads as a group.
DecimalReading readDecimal(QStringView text, const QLocale& locale);

} // namespace quillet
