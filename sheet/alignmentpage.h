#pragma once

// The alignment page: one plain-text page that marks where each of the nine
// labels' text goes, printed through exactly the same path as a label (the
// same document rules, the same printer, its options as they stand), so that
// held over a sheet against the light it shows how far the printer puts the
// page from where the labels are.
//   Label::all() -> alignmentPage() -> lines -> labelDocument() -> one job

#include "printing/printer.h"

#include <QStringList>

namespace quillet {

// The marks of one label, for a label at column C and line R of the page
// (Label::pageColumn, pageLine): "+" at its first character's cell (line R + 2, cell C)
// with a short arm right and one down, "+" at its last (line R + 13,
// cell C + 24) with an arm left and one up, so each corner shows which way
// the label lies; and the label's name as the print question gives it
// ("TOP LEFT" ...) centred on line R + 8, as a label's name is centred.
inline constexpr int alignmentFirstLine = 2; // lines below R: the label's first line of text
inline constexpr int alignmentLastLine = 13; // its last
inline constexpr int alignmentNameLine = 8;  // the name, half way down

// The page: the bottom labels' R + 14 lines (53), no line ending in a space.
QStringList alignmentPage();

// Sends the alignment page to `printer` as one job titled "Quillet alignment page".
PrintOutcome printAlignmentPage(Printer& printer);

} // namespace quillet
