// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a label's page lands on the sheet, and whether it fits its label.
//   page (labelPage's lines) + PrinterGeometry + label index (+ what labelPage cut)
//     -> layOutOnSheet() -> every character's cell, glyph box and ink on the paper, and the fit
//   SheetFit (+ what labelPage cut) -> fitSentence() -> the "Fit" line (a
//     "Cannot tell" states the printer's state as sheet/wording.h words it)
// A drawing of the sheet draws what layOutOnSheet returns, so the drawing and
// the verdict cannot disagree. Nothing here asks the print server.
//
// On paper a character lands where the filter sets it (below) plus the
// printer's own offset (PrinterGeometry::offset), the same for every cell of
// every label: paper feed, the driver's idea of its margins. A printer never
// lined up has none.

#include "printing/labelpage.h"
#include "sheet/printergeometry.h"
#include "sheet/sheetgeometry.h"

#include <QChar>
#include <QList>
#include <QRectF>
#include <QStringList>

namespace quillet {

// Where the standard text filter puts the text (measured on its PDF output,
// with pdftotext -bbox and the page's content stream, for page-top 0 to 50,
// page-left 0 to 40, cpi 10, 12, 12.5, 15 and lpi 3, 6, 6.5, 8):
// - The grid starts at the margins exactly: line n's cell spans
//   top + n * 72/lpi to top + (n + 1) * 72/lpi, column c's cell left + c * 72/cpi
//   to left + (c + 1) * 72/cpi. The page-* options count whole points
//   (page-top=50.9 prints at 50) and may be negative (page-top=-5 prints
//   above the paper); cpi and lpi may be fractions.
// - A line holds floor((paper width - left - right) / cell width) cells (80 on
//   Letter at 18 pt margins and 10 cpi, 79 at page-left=19). The rest of a
//   longer line, spaces included, wraps to the start of the next line and
//   pushes every later line down by one; with wrap=false it is dropped. A
//   line of exactly that many cells wraps nothing.
// - A page holds floor((paper height - top - bottom) / line height) lines (60
//   on Letter at 36 pt margins and 6 lpi); the next line starts a new page.
// - Leading spaces are skipped (not drawn), every later space is drawn as a
//   blank glyph, so a PDF reader sees one word per line from its first
//   non-space character to its end, trailing spaces included.
// - The font (DejaVu Sans Mono) is set at 17/18 of the line height (11.333 pt at
//   6 lpi) and stretched so each glyph's advance is exactly one cell wide; the
//   baseline sits 0.843 of the line height below the cell's top (10.116 pt at
//   6 lpi).
// - pdftotext's box of a glyph is the cell horizontally (its right edge short
//   by less than 0.001 pt per cell) and, vertically, from 0.759 of the font
//   size above the baseline to 0.240 below it: at 6 lpi 1.514 pt below the
//   cell's top to 0.836 pt below its bottom.
// - What lands on the paper is each glyph's ink (sheet/glyphink.h, measured
//   on the filter's output), which is neither: at 10 cpi and 6 lpi an "E"
//   inks from 1.0 pt into its cell, a "g" 2.5 pt below its baseline, an "Å"
//   2.1 pt above the glyph's box. So the fit below is judged on the ink: a
//   character whose ink lies inside its label is inside, even where its cell
//   is not, and each amount is how far the ink reaches. A character the ink
//   table lacks is judged on its cell and glyph's box together.
inline constexpr double fontSizePerLine = 17.0 / 18.0;
inline constexpr double baselinePerLine = 0.843;
inline constexpr double glyphAscentPerFont = 0.759;
inline constexpr double glyphDescentPerFont = 0.240;

// How a character leaves its label. OffThePaper: the filter does not set it
// where the page puts it (it wraps, is cut, goes to a second page, or inks
// beyond the paper's edge). PastPrintableArea: it lies on the paper where
// the printer cannot print (PrinterGeometry::printable), wherever the label is.
enum class Overflow { None, Below, PastRightEdge, Above, PastLeftEdge, OffThePaper, PastPrintableArea };

// Why a character is off the paper, when it is.
enum class OffPaper { No, Wrapped, Cut, NextPage, BeyondEdge };

struct PlacedCharacter {
    QChar character;
    int line = 0;   // of the page as given
    int column = 0; // in that line
    int page = 0;   // 0 the sheet; 1 and on a page after it
    QRectF cell;    // points from the paper's top-left corner (of its page)
    QRectF glyph;   // the glyph's box as a PDF reader reports it
    // What the character inks, the box the fit is judged on: as measured, or
    // the cell and glyph's box together for a character not measured; empty
    // (at the pen's place on the baseline) for one that prints nothing.
    QRectF ink;
    double baseline = 0.0;
    OffPaper offPaper = OffPaper::No;
    bool inside = true;  // its ink (a blank's cell) lies wholly inside the label, on the sheet
    bool inReach = true; // on the paper, its ink (a blank's cell) lies where the printer prints
};

// Whether a character puts anything on the paper: not a space, nor a no-break
// space.
inline bool printsSomething(const PlacedCharacter& placed) { return !placed.ink.isEmpty(); }

// One way the page leaves its label, and the farthest any character that
// prints goes that way.
struct Spill {
    Overflow overflow = Overflow::None;
    OffPaper offPaper = OffPaper::No; // with OffThePaper
    double by = 0.0;                  // points
    int line = -1;                    // the farthest character's line and column of the page
    int column = -1;
};

enum class Fit { Fits, DoesNotFit, CannotTell };

struct SheetFit {
    Fit verdict = Fit::CannotTell;
    std::optional<Unknown> unknown;       // why, with CannotTell
    std::optional<OutOfRange> outOfRange; // the setting to blame, when one is
    // Every way the page leaves its label, with DoesNotFit: anything off the
    // paper first, then the farthest, the printer's printable area last.
    QList<Spill> spills;
    // The worst of them that leaves the label (so not the printable area):
    // anything off the paper first, then the farthest.
    Overflow overflow = Overflow::None;
    OffPaper offPaper = OffPaper::No;
    double by = 0.0; // points
    int line = -1;   // the worst character's line and column of the page
    int column = -1;
    bool otherPaper = false; // the printer's paper is not the sheet's
};

struct SheetLayout {
    QRectF paper;                      // the printer's paper, from its top-left corner
    QRectF label;                      // the chosen label on the sheet, fed top-left aligned
    QList<PlacedCharacter> characters; // every character of the page, spaces included; empty with CannotTell
    // What labelPage cut at the label's edge, each character where it would
    // have been on the sheet (one that would have wrapped or gone to a second
    // page is left out). None of them prints, nor counts in the fit.
    QList<PlacedCharacter> cut;
    SheetFit fit;
};

// The lines layOutOnSheet() laid out last for each label, kept by a caller
// that lays the same page out again at every keystroke: a line whose text
// and printed row are as they were, for the same printer geometry (its one
// comparison, which the Preview's Print asks too), is taken from here
// rather than laid out anew, and the layout is the same as without it. Only
// layOutOnSheet() reads and fills it.
class LineCache {
public:
    // Each line's characters and the ways they leave the label (each way's
    // farthest, in the order the line meets them).
    struct Line {
        QString text;
        int row = 0;
        QList<PlacedCharacter> characters;
        QList<Spill> spills;
    };
    struct Lines {
        Label label;
        const SheetGeometry* sheet = nullptr;
        PrinterGeometry geometry; // what the lines were placed for
        QList<Line> lines;        // by the page's line
    };
    // The lines of `label` on `sheet`, emptied first when they were placed
    // for another geometry.
    Lines& of(Label label, const SheetGeometry& sheet, const PrinterGeometry& geometry);

private:
    QList<Lines> labels_;
};

// Lays `page` out as the text filter prints it with `geometry`, and judges
// its ink against the label `label` of `sheet`. Spaces (and other blanks)
// take their cells but need not be inside the label: only characters that
// print something must be, so a run of leading spaces may lie on the
// neighbouring label. `cuts` (labelPageCuts() of the page's job) are placed
// past the ends of their lines. With a `cache`, lines laid out before are
// taken from it and the lines laid out now kept in it.
SheetLayout layOutOnSheet(const QStringList& page, const PrinterGeometry& geometry, Label label,
                          const SheetGeometry& sheet = diskSheetLetter, const QList<FieldCut>& cuts = {},
                          LineCache* cache = nullptr);

// The "Fit" line: "Fits: ...", "Does not fit: ..." or "Cannot tell: ...",
// naming every way the page leaves its label, then what labelPage cut ("3
// characters of comment 2 are cut at the label's edge.").
QString fitSentence(const SheetFit& fit, const PrinterGeometry& geometry, const SheetGeometry& sheet = diskSheetLetter,
                    const QList<FieldCut>& cuts = {});

} // namespace quillet
