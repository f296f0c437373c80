#pragma once

// Lining the printer up with the sheet: the move read off the alignment page
// becomes the user's page margins, refused when the alignment page would no
// longer lie wholly on the paper; and every sentence the Line Up window shows.
//   PrinterGeometry -> lineUpGuide() (what to do, or why it cannot be lined up)
//   Right and Down (mm) -> lineUpMargins() -> PageMargins -> newMarginsSentence()
//     -> lineUpRefusal() (empty, or why not) -> PrinterInfo::setPageOffsets()
//     -> OptionsOutcome -> offsetsMessage() (empty when saved)
// Pure functions of their arguments: nothing here asks the print server.

#include "sheet/printergeometry.h"
#include "sheet/printerinfo.h"

#include <QString>

namespace quillet {

// The page's margins in whole points, as the text filter reads the page-left,
// page-top and page-right options.
struct PageMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

inline constexpr double pointsPerMillimetre = 72.0 / 25.4;

// The margins after moving the print `rightMm` to the right and `downMm` down
// (negative for left and up) from where `geometry` puts it, each rounded to
// the nearest point. The right margin gives up what the left one gains, so a
// line keeps its cells; the bottom margin stays.
PageMargins lineUpMargins(const PrinterGeometry& geometry, double rightMm, double downMm);

// What Save will set `margins` to, beside the margins of `geometry` now.
QString newMarginsSentence(const PrinterGeometry& geometry, PageMargins margins);

// A move in millimetres as its inches: "= -0.25 in".
QString moveInInches(double millimetres);

// Why `margins` cannot be set for the printer of `geometry`, worded for the
// user; empty when they can. A margin below 0 is refused, and so is one that
// leaves no room for the bottom-right label: the alignment page, which
// reaches its last cell, must lie wholly on the paper (no line wrapped or cut
// at the right margin, none pushed past the bottom margin onto a second page).
QString lineUpRefusal(const PrinterGeometry& geometry, PageMargins margins);

// What to do with the window for the printer of `geometry`: how to measure
// the move when it can be lined up, else why not and what to do instead.
QString lineUpGuide(const PrinterGeometry& geometry);

// The message for what became of saving the offsets; empty when saved.
QString offsetsMessage(const OptionsOutcome& outcome);

} // namespace quillet
