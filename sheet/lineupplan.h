// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lining the printer up with the sheet. The user measures, on the printed
// alignment page, where the "+" of one label sits from that label's corner;
// the difference from where the page says it should sit is the printer's
// own offset (on top of the one already in force), and from that come the
// margins that put a full label's text inside each of the nine labels, with
// the room shared evenly, within what the printer can reach; on paper where
// no margins can, inside as many as they can, naming the others and why.
// And every sentence the Line Up window shows.
//   PrinterGeometry -> lineUpGuide() (what to do, or why it cannot be lined up)
//   each box's text -> readDistance() -> distanceProblem() (empty, or what is wrong)
//   Measurement -> planLineUp() -> LineUpPlan (offset, margins, the labels
//     left out and why, or why not at all)
//     -> planSentence() (what Save will do) or planRefusal() (why it cannot)
//   Save: PrinterOffsets::setOffset() (offsetNotKeptMessage() when it fails),
//     then PrinterInfo::setPageOffsets() -> OptionsOutcome -> offsetsMessage()
// Pure functions of their arguments: nothing here asks the print server.

#include "sheet/distance.h"
#include "sheet/labels.h"
#include "sheet/printergeometry.h"
#include "sheet/printerinfo.h"
#include "sheet/sheetgeometry.h"
#include "text/decimal.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <optional>

namespace quillet {

// The page's margins in whole points, as the text filter reads the page-left,
// page-top and page-right options.
struct PageMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

// How far either way a box takes a distance: a "+" farther than that from
// its label's corner is not a sheet lined up from here.
inline constexpr double distanceLimitMm = 50.0;

// A distance as typed into one of the boxes, in millimetres ("1.5", "1,5",
// "-2", "3 mm"): readDecimal()'s reading of it, and whether it lies beyond
// the limit.
struct TypedDistance {
    QString text; // as typed, trimmed
    DecimalReading::Status status = DecimalReading::Status::Empty;
    double millimetres = 0.0;
    bool beyondLimit = false;
    bool usable() const { return status == DecimalReading::Status::Number && !beyondLimit; }
};
TypedDistance readDistance(const QString& text, const QLocale& locale);

// What is wrong with a distance typed into the box named `box`, worded for
// the user; empty when it is usable.
QString distanceProblem(const TypedDistance& typed, const QString& box, const QLocale& locale);

// What the user measured: where the "+" of `label`'s top-left mark crosses,
// this far right of the label's left edge and below its top edge
// (negative: left of it, above it).
struct Measurement {
    Label label;
    double rightMm = 0.0;
    double belowMm = 0.0;
};

enum class Side { Left, Top, Right, Bottom };

// Why no margins line the printer up.
struct Shortfall {
    enum class Kind {
        BeyondReach,  // not one column (or row) of labels can lie where the printer prints, on `side`
        ColumnsApart, // at this pitch the three columns of text cannot all lie in their labels
        RowsApart,    // nor the three rows
    };
    Kind kind = Kind::BeyondReach;
    Side side = Side::Left;
    double by = 0.0; // points
};

// A column or a row of labels that the margins cannot put inside their
// labels with the rest, and why: what its labels' text would cross, on
// `side`, by how much.
struct LeftOut {
    enum class Line { Column, Row };
    enum class Because {
        Paper, // even alone: the paper, less the printer's margin on `side`, has no room for it
        Reach, // beside the labels lined up, its text would lie past what the printer prints
        Label, // beside them, its text would lie past its own labels' edge
    };
    Line line = Line::Column;
    int index = 0; // 0 the left column or the top row, 2 the right or bottom one
    Because because = Because::Paper;
    Side side = Side::Right;
    double by = 0.0; // points: past that edge, at the margins of the plan (Paper: at the least)
};

// A page put this far from where the page says is not one a printer puts
// there (a driver that ignores its margins moves the page by them, half an
// inch at most); a measurement farther off is called into question, and
// only when some label cannot be lined up.
inline constexpr double plausibleMoveMm = 12.7;

struct LineUpPlan {
    Label measured;      // the label whose mark was measured
    QPointF offset;      // the printer's own, points right and down
    PageMargins margins; // what Save sets; as they are, when refused
    std::optional<Shortfall> refused;
    // The columns and rows the margins leave out; none when all nine are
    // lined up. A label is lined up when neither its column nor its row is.
    QList<LeftOut> leftOut;
    // The margins (Left, Top, Right) set nearer the paper's edge than the
    // printer prints: no text of a label lined up lies there.
    QList<Side> outsideReach;
    // The measurement shows the page moved farther than plausibleMoveMm from
    // where the page says, either way.
    bool farOff = false;

    bool linesUp(Label label) const;
};

// For a geometry that is known: the offset `measured` shows (the one in
// force, plus how far the mark lies from where markFromCorner() puts it),
// and the whole-point margins that then put every cell of a full label
// (its 25 cells of lines R + labelFirstLine to R + labelLastLine) inside
// its label, each in the middle of the room the labels leave, and every
// label's text inside the printer's printable area
// (PrinterGeometry::printable) and on one page (above the bottom margin,
// which stays): for all nine when some margins can. When none can, for as
// many whole columns, and as many whole rows, as one left margin (one top
// margin) can; of those that hold as many, the one that leaves the most
// room, the left (top) ones first when that is even; the rest are left out,
// each with why. The right margin gives up what the left one gains, so a
// line keeps its width, but never so far that the right labels' lines
// would wrap, and no nearer its edge than the printer prints when it need
// not. Refused only when the pitch keeps the columns or the rows from their
// labels, or not one column or row can be lined up.
LineUpPlan planLineUp(const PrinterGeometry& geometry, const Measurement& measured,
                      const SheetGeometry& sheet = diskSheetLetter);

// What Save will do, beside the margins now: first, the labels it cannot
// line up and why; after, each margin set where the printer cannot print,
// and a far-off measurement called into question.
QString planSentence(const PrinterGeometry& geometry, const LineUpPlan& plan, const QLocale& locale);

// Why the plan cannot be saved, naming the side; empty when it can.
QString planRefusal(const PrinterGeometry& geometry, const LineUpPlan& plan, const QLocale& locale);

// Where the printer puts the page could not be kept in Quillet's settings.
QString offsetNotKeptMessage();

// What to do with the window for the printer of `geometry`: how to measure
// when it can be lined up, else why not and what to do instead.
QString lineUpGuide(const PrinterGeometry& geometry);

// The message for what became of saving the offsets; empty when saved.
QString offsetsMessage(const OptionsOutcome& outcome);

} // namespace quillet
