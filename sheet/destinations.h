// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The printers Quillet can print on, as the Choose Printer window lists them:
//   PrinterInfo::destinations() + which is Quillet's printer + which are lined up
//     -> destinationLine() for each, destinationsText() above them
//   the one picked -> choiceFor() -> what Quillet keeps as its printer
// Pure functions: nothing here asks the print server.

#include "sheet/printerinfo.h"

#include <QString>
#include <optional>

namespace quillet {

// One row of the list: "Labels-PDF (default) · Letter · lined up",
// "Labels-B · A4 · not lined up", "office · paper not told · not lined up".
QString destinationLine(const Destination& destination, bool linedUp);

// Above the list: which printer Quillet prints on (and when it is not listed,
// that it is gone), or why there is nothing to choose from. `chosen` is Quillet's printer ("name" or "name/instance";
// empty: the default).
QString destinationsText(const Destinations& destinations, const QString& chosen);

// The row of Quillet's printer: the one chosen, else the default; none when
// it is not listed.
std::optional<qsizetype> rowOfChosen(const Destinations& destinations, const QString& chosen);

// What Quillet keeps when `destination` is picked: its name; empty for the
// print system's default, which is the same as going back to the default (so
// it keeps the default printer's sheet).
QString choiceFor(const Destination& destination);

} // namespace quillet
