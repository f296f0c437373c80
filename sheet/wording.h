// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sheet's words for what a printer is, each said once. The "Cannot tell"
// of the Fit line (sheet/sheetlayout.h) and the Line Up window's guide
// (sheet/lineupplan.h) both start from unknownClause() and add only what the
// state means for them; a printer is named in a sentence only through
// printerInSentence().

#include "sheet/printergeometry.h"

#include <QString>

namespace quillet {

// Where a clause stands in its sentence: one that starts it is capitalised.
enum class SentencePlace { Start, Within };

// The printer as a sentence names it: its queue's name as it is spelled, or
// "the printer" ("The printer" at the start) when it has none.
QString printerInSentence(const PrinterGeometry& geometry, SentencePlace place);

// Why nothing can be told of where the text lands, as a clause without its
// full stop: "no print server is running", "Labels-PDF does not say what
// paper it prints on"; when `geometry` is in that state for one setting
// (its outOfRange), that setting and its number: "labels is set to print
// 1e+22 characters per inch (cpi), which no printer can".
QString unknownClause(Unknown why, const PrinterGeometry& geometry, SentencePlace place);

} // namespace quillet
