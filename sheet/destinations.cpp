// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/destinations.h"

#include "sheet/wording.h"

namespace quillet {

// The parts come in a fixed order: name, default mark, paper, lined up or not. An empty paper is
// put in words, so the row never shows a gap.
QString destinationLine(const Destination& destination, bool linedUp)
{
    QString line = destination.name;
    if (destination.isDefault) {
        line += QStringLiteral(" (default)");
    }
    line +=
        QStringLiteral(" · ") + (destination.paper.isEmpty() ? QStringLiteral("paper not told") : destination.paper);
    line += linedUp ? QStringLiteral(" · lined up") : QStringLiteral(" · not lined up");
    return line;
}

// The order of the tests matters: a list that could not be read comes first, then an empty one.
// Only after both can a missing `chosen` be called gone.
QString destinationsText(const Destinations& destinations, const QString& chosen)
{
    if (destinations.unknown) {
        // unknownClause() reads a PrinterGeometry, so the reason is wrapped in one. The options
        // file is added by hand because unknownBecause() gets the reason alone.
        PrinterGeometry state = PrinterGeometry::unknownBecause(*destinations.unknown);
        state.optionsFile = destinations.optionsFile;
        return QStringLiteral("The printers cannot be listed: ")
               + unknownClause(*destinations.unknown, state, SentencePlace::Within) + QLatin1Char('.');
    }
    if (destinations.list.isEmpty()) {
        return QStringLiteral("No printer is set up.");
    }
    if (!chosen.isEmpty()) {
        // This tests whether there is a row, not its number, so row 0 counts as found.
        return rowOfChosen(destinations, chosen)
                   ? QStringLiteral("Quillet prints on ") + chosen + QLatin1Char('.')
                   : QStringLiteral("Quillet prints on ") + chosen
                         + QStringLiteral(", which is no longer there: choose another, or the default printer.");
    }
    for (const Destination& destination : destinations.list) {
        if (destination.isDefault) {
            return QStringLiteral("Quillet prints on the default printer, ") + destination.name + QLatin1Char('.');
        }
    }
    return QStringLiteral("Quillet prints on the default printer; there is none now.");
}

std::optional<qsizetype> rowOfChosen(const Destinations& destinations, const QString& chosen)
{
    for (qsizetype row = 0; row < destinations.list.size(); ++row) {
        const Destination& destination = destinations.list.at(row);
        if (chosen.isEmpty() ? destination.isDefault : destination.name == chosen) {
            return row;
        }
    }
    return std::nullopt;
}

// The empty string is what rowOfChosen() takes to mean the default, so the choice follows the
// default when that changes.
QString choiceFor(const Destination& destination) { return destination.isDefault ? QString() : destination.name; }

} // namespace quillet
