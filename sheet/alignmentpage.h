// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The alignment page: one plain-text page that marks where each of the nine
// labels' text goes, printed through exactly the same path as a label (the
// same document rules, the same printer, its options as they stand), so that
// held over a sheet against the light it shows how far the printer puts the
// page from where the labels are. Each label also says, in words, where its
// top-left mark sits on a printer that prints where Quillet expects, so what
// the user measures can be set against it (sheet/lineupplan.h):
//   PrinterGeometry -> markFromCorner() for each label
//   Label::all() + those distances -> alignmentPage() -> lines -> labelDocument() -> one job

#include "printing/labelpage.h"
#include "printing/printer.h"
#include "sheet/labels.h"
#include "sheet/printergeometry.h"
#include "sheet/sheetgeometry.h"

#include <QLocale>
#include <QPointF>
#include <QStringList>
#include <optional>

namespace quillet {

// The marks of one label, for a label at column C and line R of the page
// (Label::pageColumn, pageLine): "+" at its first character's cell (line R + 2, cell C)
// with a short arm right and one down, "+" at its last (line R + 13,
// cell C + 24) with an arm left and one up, so each corner shows which way
// the label lies; and the label's name as the print question gives it
// ("TOP LEFT" ...) centred on line R + 8, as a label's name is centred.
inline constexpr int alignmentFirstLine = labelFirstLine; // lines below R: the label's first line of text
inline constexpr int alignmentLastLine = labelLastLine;   // its last
inline constexpr int alignmentNameLine = 8;               // the name, half way down
// Where the top-left mark sits, in words, from cell C + 2 of lines R + 4 to
// R + 7: "The + above should sit" / "4.4 mm right and" / "16.9 mm down from" /
// "the corner of the label".
inline constexpr int alignmentWordsLine = 4;
inline constexpr int alignmentWordsCell = 2;

// Where the filter's "+" crosses in its cell, the point a user measures:
// across, the middle of the cell; down, 0.546 of the line height below the
// cell's top (the glyph drawn as the filter draws it, measured on its PDFs
// rendered at 2880 dpi: 6.55 pt at 6 lpi, 13.12 pt at 3 lpi).
inline constexpr double markCrossAcross = 0.5;
inline constexpr double markCrossDownPerLine = 0.546;

// Where the top-left mark of `label` sits on the paper as `geometry` prints
// it (the printer's own offset included): the point where its "+" crosses,
// in points right of the label's left edge and below its top edge (the
// corner where they meet; the die-cut corner itself is rounded). None when
// the geometry says nothing of where the text lands.
std::optional<QPointF> markFromCorner(const PrinterGeometry& geometry, Label label,
                                      const SheetGeometry& sheet = diskSheetLetter);

// The page: the bottom labels' R + labelPageLines lines (53), no line ending in a space,
// none reaching past its label's 25 cells. For a geometry that is known,
// each label says where its top-left mark sits (markFromCorner, the numbers
// in the decimal sign of `locale`); for one that is not, the page has its
// marks and names only.
QStringList alignmentPage(const PrinterGeometry& geometry, const QLocale& locale = QLocale());

// Sends the alignment page for `geometry` to `printer` as one job titled
// "Quillet alignment page".
PrintOutcome printAlignmentPage(Printer& printer, const PrinterGeometry& geometry);

} // namespace quillet
