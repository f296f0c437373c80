// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/printergeometry.h"

#include "sheet/distance.h"
#include "sheet/sheetgeometry.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace quillet {

namespace {

// The number at the start of `text`, which has no sign, as C's strtod reads
// it in the C locale: "12.5cpi" is 12.5, "1e2" is 100, "inf" is infinite,
// and so is a number too large for a double; one too small is 0, and so is
// none at all.
double unsignedNumber(std::string_view text)
{
    if (text.starts_with('-')) {
        return 0.0; // a second sign
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::invalid_argument) {
        return 0.0;
    }
    if (error == std::errc::result_out_of_range) {
        const std::string_view read = text.substr(0, static_cast<std::size_t>(stop - text.data()));
        const std::size_t exponent = read.find_first_of("eE");
        const bool tiny =
            exponent != std::string_view::npos && exponent + 1 < read.size() && read.at(exponent + 1) == '-';
        return tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return value;
}

// `text` from its first character that is not a blank, and whether a minus
// sign opened it (a plus sign is skipped too), as the C library reads numbers.
std::pair<QByteArray, bool> unsignedPart(const QString& text)
{
    QByteArray bytes = text.trimmed().toLatin1();
    const bool negative = bytes.startsWith('-');
    if (negative || bytes.startsWith('+')) {
        bytes.remove(0, 1);
    }
    return {bytes, negative};
}

// The leading whole number of `text`, as C's atoi reads it: blanks, a sign,
// digits; 0 when there are none. Kept as a double, however many digits, so
// that a number no int holds is checked rather than wrapped.
double leadingInteger(const QString& text)
{
    const auto [bytes, negative] = unsignedPart(text);
    qsizetype digits = 0;
    while (digits < bytes.size() && bytes.at(digits) >= '0' && bytes.at(digits) <= '9') {
        ++digits;
    }
    const double value = unsignedNumber(std::string_view(bytes.constData(), static_cast<std::size_t>(digits)));
    return negative ? -value : value;
}

// The leading number of `text`, as C's atof reads it.
double leadingNumber(const QString& text)
{
    const auto [bytes, negative] = unsignedPart(text);
    const double value = unsignedNumber(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return negative ? -value : value;
}

// A number as short as it reads, at most two decimals, in the decimal sign
// of `locale`: 0.25, 0.5, 10, 12.5 ("0,25" in German).
QString shortNumber(double value, const QLocale& locale)
{
    return plainNumber(std::round(value * 100.0) / 100.0, locale);
}

// The paper of the Printer line, and where it comes from when that is not
// plain: the sheet's paper asked for in place of the printer's own, the
// user's own option, or a printer that takes no paper of the sheet's.
QString paperPart(const PrinterGeometry& geometry, const QLocale& locale)
{
    QString paper = geometry.paperName.isEmpty() ? paperName(geometry.paper, locale) : geometry.paperName;
    if (geometry.borderless) {
        paper += QStringLiteral(" borderless");
    }
    const PaperOrigin& origin = geometry.paperOrigin;
    const QString sheet = QString::fromLatin1(diskSheetLetter.paperName);
    switch (origin.source) {
    case PaperSource::Sheet:
        return origin.ownPaper.isEmpty()
                   ? paper
                   : QStringLiteral("%1 (the sheet; the printer's own paper is %2)").arg(paper, origin.ownPaper);
    case PaperSource::Users:
        if (origin.option.isEmpty()) {
            return paper;
        }
        return geometry.paperName == sheet
                   ? QStringLiteral("%1 (your own %2 option)").arg(paper, origin.option)
                   : QStringLiteral("%1 (your own %2 option; the sheet is %3)").arg(paper, origin.option, sheet);
    case PaperSource::PrintersOwn:
        return QStringLiteral("%1 (the printer takes no %2, the sheet's paper)").arg(paper, sheet);
    }
    return paper;
}

bool near(double a, double b) { return std::abs(a - b) <= 1.0; }

} // namespace

PrinterGeometry geometryFromOptions(const QString& printer, const MediaGeometry& media,
                                    const QMap<QString, QString>& options)
{
    PrinterGeometry geometry;
    geometry.printer = printer;
    geometry.paper = media.size;
    geometry.margins = media.margins;
    geometry.printable = media.margins;
    const auto option = [&options](const char* name) { return options.value(QString::fromLatin1(name)); };
    const auto has = [&options](const char* name) { return options.contains(QString::fromLatin1(name)); };
    if (has("page-left")) {
        geometry.margins.setLeft(leadingInteger(option("page-left")));
    }
    if (has("page-top")) {
        geometry.margins.setTop(leadingInteger(option("page-top")));
    }
    if (has("page-right")) {
        geometry.margins.setRight(leadingInteger(option("page-right")));
    }
    if (has("page-bottom")) {
        geometry.margins.setBottom(leadingInteger(option("page-bottom")));
    }
    if (has("cpi")) {
        geometry.cpi = leadingNumber(option("cpi"));
    }
    if (has("lpi")) {
        geometry.lpi = leadingNumber(option("lpi"));
    }
    if (has("wrap")) {
        const QString wrap = option("wrap").trimmed().toLower();
        geometry.wrap =
            !(wrap == QLatin1String("false") || wrap == QLatin1String("no") || wrap == QLatin1String("off"));
    }
    if (const std::optional<NumbersOutOfReach> outOfReach = numbersOutOfReach(geometry)) {
        geometry.unknown = outOfReach->unknown;
        geometry.outOfRange = outOfReach->outOfRange;
    }
    return geometry;
}

std::optional<NumbersOutOfReach> numbersOutOfReach(const PrinterGeometry& geometry)
{
    // Every test is written so that NaN fails it.
    const QSizeF paper = geometry.paper;
    if (paper == QSizeF()) {
        return NumbersOutOfReach{Unknown::NoPaper, std::nullopt};
    }
    const auto within = [](double value, double limit) { return value > 0.0 && value <= limit; };
    if (!within(paper.width(), maxPaperPoints) || !within(paper.height(), maxPaperPoints)) {
        return NumbersOutOfReach{Unknown::NoPaper, OutOfRange::Paper};
    }
    if (geometry.cpi <= 0.0 || geometry.lpi <= 0.0) {
        return NumbersOutOfReach{Unknown::UnusablePitch, std::nullopt};
    }
    if (!within(geometry.cpi, maxPitch)) {
        return NumbersOutOfReach{Unknown::UnusablePitch, OutOfRange::Cpi};
    }
    if (!within(geometry.lpi, maxPitch)) {
        return NumbersOutOfReach{Unknown::UnusablePitch, OutOfRange::Lpi};
    }
    const QMarginsF& margins = geometry.margins;
    const std::pair<OutOfRange, bool> onThePaper[] = {
        {OutOfRange::PageLeft, std::abs(margins.left()) < paper.width()},
        {OutOfRange::PageTop, std::abs(margins.top()) < paper.height()},
        {OutOfRange::PageRight, std::abs(margins.right()) < paper.width()},
        {OutOfRange::PageBottom, std::abs(margins.bottom()) < paper.height()}};
    for (const auto& [setting, on] : onThePaper) {
        if (!on) {
            return NumbersOutOfReach{Unknown::NoRoom, setting};
        }
    }
    const QMarginsF& own = geometry.printable;
    if (!(own.left() >= 0.0 && own.right() >= 0.0 && own.left() + own.right() < paper.width() && own.top() >= 0.0
          && own.bottom() >= 0.0 && own.top() + own.bottom() < paper.height())) {
        return NumbersOutOfReach{Unknown::NoRoom, std::nullopt};
    }
    return std::nullopt;
}

QString paperName(QSizeF paper, const QLocale& locale)
{
    struct Known {
        const char* name;
        double width;
        double height;
    };
    static constexpr Known known[] = {{"Letter", 612.0, 792.0}, {"Legal", 612.0, 1008.0}, {"A4", 595.28, 841.89}};
    for (const Known& size : known) {
        if (near(paper.width(), size.width) && near(paper.height(), size.height)) {
            return QString::fromLatin1(size.name);
        }
    }
    return QStringLiteral("%1 × %2 in")
        .arg(shortNumber(paper.width() / 72.0, locale), shortNumber(paper.height() / 72.0, locale));
}

QString printerLine(const PrinterGeometry& geometry, const QLocale& locale)
{
    const QString printer = geometry.printer.isEmpty() ? QStringLiteral("No printer") : geometry.printer;
    if (geometry.unknown == Unknown::RawQueue) {
        return printer + QStringLiteral(" · a raw queue: the printer itself places the text");
    }
    if (geometry.unknown && geometry.unknown != Unknown::UnusablePitch && geometry.unknown != Unknown::NoRoom) {
        return printer;
    }
    QString line = QStringLiteral("%1 · %2 · margins %3 in left, %4 in top · %5 characters, %6 lines per inch")
                       .arg(printer, paperPart(geometry, locale), shortNumber(geometry.margins.left() / 72.0, locale),
                            shortNumber(geometry.margins.top() / 72.0, locale), shortNumber(geometry.cpi, locale),
                            shortNumber(geometry.lpi, locale));
    // The printer's own offset, once it is lined up.
    if (!showsAsNone(geometry.offset.x()) || !showsAsNone(geometry.offset.y())) {
        line += QStringLiteral(" · lined up: ") + rightward(geometry.offset.x(), locale) + QStringLiteral(", ")
                + downward(geometry.offset.y(), locale);
    }
    return line;
}

QString inchesAndMillimetres(double points)
{
    const double inches = points / 72.0;
    if (inches < 0.005) {
        return QStringLiteral("less than 0.01 in (0.3 mm)");
    }
    return QStringLiteral("%1 in (%2 mm)").arg(QString::number(inches, 'f', 2), QString::number(inches * 25.4, 'f', 1));
}

} // namespace quillet
