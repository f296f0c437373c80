// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/decimal.h"

#include <cmath>

namespace quillet {

namespace {

// Reads a typed number in one pass: one leading sign is taken, digits are sorted into whole and
// fraction, and decimal signs and group marks are only noted. The verdict on grouping waits until
// all characters are known. The locale adds its own signs and digits but has no say in what "."
// and "," mean.
bool isSign(QChar c, const QLocale& locale, bool& negative)
{
    if (c == QLatin1Char('-') || c == QChar(0x2212) || QStringView(&c, 1) == locale.negativeSign()) {
        negative = true;
        return true;
    }
    return c == QLatin1Char('+') || QStringView(&c, 1) == locale.positiveSign();
}

// The value 0 to 9 of a digit, ASCII or the locale's own; -1 for anything else.
int digitValue(QChar c, const QLocale& locale)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        return c.unicode() - u'0';
    }
    const QString zero = locale.zeroDigit();
    // Digits outside the basic plane take two UTF-16 units, so a locale with such a zero is left
    // to the ASCII test above.
    if (zero.size() == 1 && c.unicode() >= zero.at(0).unicode() && c.unicode() <= zero.at(0).unicode() + 9) {
        return c.unicode() - zero.at(0).unicode();
    }
    return -1;
}

bool isDecimalSign(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }

// What some languages put between groups of digits besides "." and ",".
bool isGroupMark(QChar c)
{
    return c.isSpace() || c == QLatin1Char('\'') || c == QChar(0x2019) || c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

DecimalReading readDecimal(QStringView text, const QLocale& locale)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    // Every early return below gives this status unless it sets another.
    DecimalReading reading{DecimalReading::Status::NotANumber, 0.0};
    qsizetype i = 0;
    bool negative = false;
    if (isSign(trimmed.at(0), locale, negative)) {
        ++i;
    }
    QString whole;
    QString fraction;
    int decimalSigns = 0;
    bool groupMark = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (const int digit = digitValue(c, locale); digit >= 0) {
            (decimalSigns == 0 ? whole : fraction) += QChar(u'0' + digit);
        } else if (isDecimalSign(c)) {
            ++decimalSigns;
        } else if (isGroupMark(c) && !whole.isEmpty()) {
            groupMark = true;
        } else {
            return reading;
        }
    }
    if (whole.isEmpty() && fraction.isEmpty()) {
        return reading;
    }
    // "12,500" fits this pattern and is refused. "0.125" escapes by its leading 0, "12.50" by its
    // two decimals and "1234.567" by its four whole digits.
    const bool looksGrouped = decimalSigns == 1 && fraction.size() == 3 && whole.size() >= 1 && whole.size() <= 3
                              && whole.at(0) != QLatin1Char('0');
    if (groupMark || decimalSigns > 1 || looksGrouped) {
        reading.status = DecimalReading::Status::DigitGroups;
        return reading;
    }
    bool ok = false;
    const double value =
        (whole.isEmpty() ? QStringLiteral("0") : whole).append(QLatin1Char('.')).append(fraction).toDouble(&ok);
    // So many digits that the value overflows a double also end as not a number.
    if (!ok || !std::isfinite(value)) {
        return reading;
    }
    reading.status = DecimalReading::Status::Number;
    reading.value = negative ? -value : value;
    return reading;
}

} // namespace quillet
