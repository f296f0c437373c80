#include "sheet/printergeometry.h"

#include "sheet/distance.h"

#include <cmath>

namespace quillet {

namespace {

// The leading whole number of `text`, as C's atoi reads it: blanks, a sign,
// digits; 0 when there are none.
int leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = std::min<long long>(value * 10 + (text.at(i).unicode() - u'0'), 1'000'000);
    }
    return static_cast<int>(negative ? -value : value);
}

// The leading number of `text`, as C's atof reads it ("12.5cpi" is 12.5);
// 0 when there is none.
double leadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    bool digits = false;
    bool point = false;
    if (end < trimmed.size() && (trimmed.at(end) == QLatin1Char('-') || trimmed.at(end) == QLatin1Char('+'))) {
        ++end;
    }
    for (; end < trimmed.size(); ++end) {
        const QChar c = trimmed.at(end);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = digits ? trimmed.left(end).toDouble(&ok) : 0.0;
    return ok && std::isfinite(value) ? value : 0.0;
}

// A number as short as it reads: 0.25, 0.5, 10, 12.5 (at most two decimals).
QString shortNumber(double value) { return QString::number(std::round(value * 100.0) / 100.0, 'g', 12); }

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
    if (media.size.isEmpty()) {
        geometry.unknown = Unknown::NoPaper;
        return geometry;
    }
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
    if (geometry.cpi <= 0.0 || geometry.lpi <= 0.0) {
        geometry.unknown = Unknown::UnusablePitch;
    }
    return geometry;
}

QString paperName(QSizeF paper)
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
    return QStringLiteral("%1 × %2 in").arg(shortNumber(paper.width() / 72.0), shortNumber(paper.height() / 72.0));
}

QString printerLine(const PrinterGeometry& geometry)
{
    const QString printer = geometry.printer.isEmpty() ? QStringLiteral("No printer") : geometry.printer;
    if (geometry.unknown == Unknown::RawQueue) {
        return printer + QStringLiteral(" · a raw queue: the printer itself places the text");
    }
    if (geometry.unknown && geometry.unknown != Unknown::UnusablePitch && geometry.unknown != Unknown::NoRoom) {
        return printer;
    }
    QString line = QStringLiteral("%1 · %2 · margins %3 in left, %4 in top · %5 characters, %6 lines per inch")
                       .arg(printer, (geometry.paperName.isEmpty() ? paperName(geometry.paper) : geometry.paperName),
                            shortNumber(geometry.margins.left() / 72.0), shortNumber(geometry.margins.top() / 72.0),
                            shortNumber(geometry.cpi), shortNumber(geometry.lpi));
    // The printer's own offset, once it is lined up, in the line's own
    // decimal point.
    if (!showsAsNone(geometry.offset.x()) || !showsAsNone(geometry.offset.y())) {
        const QLocale c = QLocale::c();
        line += QStringLiteral(" · lined up: ") + rightward(geometry.offset.x(), c) + QStringLiteral(", ")
                + downward(geometry.offset.y(), c);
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
