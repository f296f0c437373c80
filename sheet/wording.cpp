// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/wording.h"

namespace quillet {

namespace {

// Words of our own (never a printer's name, which keeps its spelling),
// capitalised when they open the sentence.
QString opening(QString words, SentencePlace place)
{
    // The test for empty words comes first because at(0) needs a character to read.
    if (place == SentencePlace::Start && !words.isEmpty()) {
        words[0] = words.at(0).toUpper();
    }
    return words;
}

// The setting no printer can print with, named as the user sets it.
QString outOfRangeClause(OutOfRange setting, const PrinterGeometry& geometry, SentencePlace place)
{
    const QString printer = printerInSentence(geometry, place);
    // Twelve significant digits, where QString::number() gives six by itself: 1234567 stays as it
    // is instead of becoming 1.23457e+06, while 1e22 still reads 1e+22.
    const auto number = [](double value) { return QString::number(value, 'g', 12); };
    const QMarginsF& margins = geometry.margins;
    // The four margins share one sentence. The printer's name is joined on after arg() has filled
    // the places, so a queue name that contains %1 keeps its spelling.
    const auto margin = [&](const char* side, double value, const char* option, const char* extent) {
        return printer
               + QStringLiteral(" is set to a %1 margin of %2 pt (%3), more than its paper is %4")
                     .arg(QLatin1String(side), number(value), QLatin1String(option), QLatin1String(extent));
    };
    switch (setting) {
    case OutOfRange::Cpi:
        return printer
               + QStringLiteral(" is set to print %1 characters per inch (cpi), which no printer can")
                     .arg(number(geometry.cpi));
    case OutOfRange::Lpi:
        return printer
               + QStringLiteral(" is set to print %1 lines per inch (lpi), which no printer can")
                     .arg(number(geometry.lpi));
    case OutOfRange::PageLeft: return margin("left", margins.left(), "page-left", "wide");
    case OutOfRange::PageTop: return margin("top", margins.top(), "page-top", "long");
    case OutOfRange::PageRight: return margin("right", margins.right(), "page-right", "wide");
    case OutOfRange::PageBottom: return margin("bottom", margins.bottom(), "page-bottom", "long");
    case OutOfRange::Paper:
        return printer
               + QStringLiteral(" is set to a paper of %1 × %2 pt (media), which no printer can feed")
                     .arg(number(geometry.paper.width()), number(geometry.paper.height()));
    }
    // Reached only by a value that is none of the cases above; the caller then gets an empty
    // clause.
    return {};
}

} // namespace

QString printerInSentence(const PrinterGeometry& geometry, SentencePlace place)
{
    // `place` matters only for the words of our own: a queue named "labels" stays in lower case
    // even at the start of a sentence.
    return geometry.printer.isEmpty() ? opening(QStringLiteral("the printer"), place) : geometry.printer;
}

QString unknownClause(Unknown why, const PrinterGeometry& geometry, SentencePlace place)
{
    // The one setting is named only when the geometry is in the very state asked about. Asked for
    // NoServer while the geometry holds UnusablePitch, the general clause below is given, even
    // with outOfRange set.
    if (geometry.outOfRange && geometry.unknown == why) {
        return outOfRangeClause(*geometry.outOfRange, geometry, place);
    }
    const QString printer = printerInSentence(geometry, place);
    switch (why) {
    case Unknown::RawQueue: return printer + QStringLiteral(" is a raw queue");
    case Unknown::NoPrinter: return opening(QStringLiteral("no printer is set up"), place);
    case Unknown::NoDefaultPrinter: return opening(QStringLiteral("there is no default printer"), place);
    case Unknown::NoServer: return opening(QStringLiteral("no print server is running"), place);
    case Unknown::ServerNotAnswering: return opening(QStringLiteral("the print server does not answer"), place);
    case Unknown::NoPaper: return printer + QStringLiteral(" does not say what paper it prints on");
    case Unknown::UnusablePitch:
        // Both numbers go into one arg() call, characters first, then lines.
        return printer
               + QStringLiteral(" is set to print %1 characters and %2 lines per inch, which prints nothing")
                     .arg(QString::number(geometry.cpi), QString::number(geometry.lpi));
    case Unknown::NoRoom:
        // "the margins of" now opens the clause, so the printer stands within it whatever `place`
        // is: "The margins of the printer leave no room to print".
        return opening(QStringLiteral("the margins of "), place) + printerInSentence(geometry, SentencePlace::Within)
               + QStringLiteral(" leave no room to print");
    case Unknown::OptionsNotAFile: return opening(notAFileClause(geometry.optionsFile), place);
    case Unknown::PrinterGone: return printer + QStringLiteral(" is no longer there");
    }
    return {};
}

} // namespace quillet
