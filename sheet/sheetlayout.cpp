// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheetlayout.h"

#include "sheet/glyphink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace quillet {

namespace {

// Sums of tenths of a point (80 cells of 7.2 pt) come out a hair off.
constexpr double slack = 1e-6;

// How many whole steps `length` holds: 0 for none (or no number), and never
// more than an int holds. numbersOutOfReach() keeps a printer's counts far
// below that; this keeps any geometry from an undefined conversion.
int wholeCount(double length, double step)
{
    const double count = std::floor(length / step + slack);
    if (!(count > 0.0)) {
        return 0;
    }
    constexpr int most = std::numeric_limits<int>::max();
    return count < static_cast<double>(most) ? static_cast<int>(count) : most;
}

bool sameSize(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) <= 1.0 && std::abs(a.height() - b.height()) <= 1.0;
}

bool within(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack
           && inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

// How far `box` reaches past each side of `area` that it crosses, and how
// many sides those are (first in the array). Asked for every character that
// prints, at every keystroke the Preview shows, so it allocates nothing.
struct Leaving {
    std::array<std::pair<Overflow, double>, 4> sides;
    std::size_t count = 0;

    auto begin() const { return sides.begin(); }
    auto end() const { return sides.begin() + static_cast<std::ptrdiff_t>(count); }
};

Leaving leaving(const QRectF& box, const QRectF& area)
{
    Leaving out;
    for (const auto& side : {std::pair{Overflow::Below, box.bottom() - area.bottom()},
                             std::pair{Overflow::PastRightEdge, box.right() - area.right()},
                             std::pair{Overflow::Above, area.top() - box.top()},
                             std::pair{Overflow::PastLeftEdge, area.left() - box.left()}}) {
        if (side.second > slack) {
            out.sides.at(out.count++) = side;
        }
    }
    return out;
}

// Keeps, for each way of leaving, the farthest character (the first of
// equals, in the page's order).
void note(QList<Spill>& spills, const Spill& spill)
{
    for (Spill& kept : spills) {
        if (kept.overflow == spill.overflow && kept.offPaper == spill.offPaper) {
            if (spill.by > kept.by) {
                kept = spill;
            }
            return;
        }
    }
    spills += spill;
}

// Notes every way a character that prints leaves its label: off the paper
// (by `off`), or past each side of the label its ink crosses; and past the
// printer's printable area, `reach`.
void judge(QList<Spill>& spills, const PlacedCharacter& placed, const QRectF& label, const QRectF& reach, double off)
{
    const QRectF& ink = placed.ink;
    if (placed.offPaper != OffPaper::No) {
        note(spills, {Overflow::OffThePaper, placed.offPaper, off, placed.line, placed.column});
        return;
    }
    for (const auto& [side, by] : leaving(ink, label)) {
        note(spills, {side, OffPaper::No, by, placed.line, placed.column});
    }
    if (!placed.inReach) {
        double by = 0.0;
        for (const auto& side : leaving(ink, reach)) {
            by = std::max(by, side.second);
        }
        note(spills, {Overflow::PastPrintableArea, OffPaper::No, by, placed.line, placed.column});
    }
}

// Anything off the paper first, the printable area last; between, the
// farther; of equals, the one met first on the page.
bool worse(const Spill& a, const Spill& b)
{
    const auto rank = [](const Spill& spill) {
        return spill.overflow == Overflow::OffThePaper ? 0 : spill.overflow == Overflow::PastPrintableArea ? 2 : 1;
    };
    if (rank(a) != rank(b)) {
        return rank(a) < rank(b);
    }
    if (a.by != b.by) {
        return a.by > b.by;
    }
    return std::pair{a.line, a.column} < std::pair{b.line, b.column};
}

// The box a character is judged on: its ink, or for a blank, which inks
// nothing, its cell.
const QRectF& judged(const PlacedCharacter& placed) { return printsSomething(placed) ? placed.ink : placed.cell; }

// The text filter's grid for a geometry: where it sets a character of the
// page, and what it does with one past its right or bottom margin.
struct Grid {
    const PrinterGeometry& geometry;
    double width = 0.0;  // of a cell
    double height = 0.0; // of a line
    int columns = 0;     // cells a line
    int linesPerPage = 0;

    // The character at `column` of the page's `line`, which the filter
    // starts on printed row `row` (counting every page and wrapped line).
    PlacedCharacter place(QChar character, int line, int column, int row, const QRectF& paper) const
    {
        const QMarginsF& margins = geometry.margins;
        PlacedCharacter placed;
        placed.character = character;
        placed.line = line;
        placed.column = column;
        int printedRow = row;
        int printedColumn = column;
        if (column >= columns) {
            placed.offPaper = geometry.wrap ? OffPaper::Wrapped : OffPaper::Cut;
            printedRow += geometry.wrap ? column / columns : 0;
            printedColumn = geometry.wrap ? column % columns : column;
        }
        placed.page = printedRow / linesPerPage;
        const int pageRow = printedRow % linesPerPage;
        // Where the filter sets the cell, and then where this printer puts
        // what the filter set.
        placed.cell = QRectF(margins.left() + printedColumn * width, margins.top() + pageRow * height, width, height)
                          .translated(geometry.offset);
        placed.baseline = placed.cell.top() + baselinePerLine * height;
        const double fontSize = height * fontSizePerLine;
        placed.glyph = QRectF(placed.cell.left(), placed.baseline - glyphAscentPerFont * fontSize, width,
                              (glyphAscentPerFont + glyphDescentPerFont) * fontSize);
        placed.ink = inkOf(placed, fontSize);
        if (placed.offPaper == OffPaper::No && placed.page > 0) {
            placed.offPaper = OffPaper::NextPage;
        } else if (placed.offPaper == OffPaper::No && !within(judged(placed), paper)) {
            placed.offPaper = OffPaper::BeyondEdge;
        }
        return placed;
    }

    // What a character set at its cell and baseline inks, in thousandths of
    // the cell across and of the font size up and down as the ink table
    // keeps it; a character the table lacks, its whole cell and glyph's box.
    static QRectF inkOf(const PlacedCharacter& placed, double fontSize)
    {
        const QPointF pen(placed.cell.left(), placed.baseline);
        if (placed.character == QLatin1Char(' ')) {
            return {pen, QSizeF()};
        }
        const std::optional<GlyphInk> ink = glyphInk(placed.character);
        if (!ink) {
            return placed.cell.united(placed.glyph);
        }
        if (ink->printsNothing()) {
            return {pen, QSizeF()};
        }
        const double across = placed.cell.width() / 1000.0;
        const double up = fontSize / 1000.0;
        return {pen + QPointF(ink->left * across, -ink->top * up),
                pen + QPointF(ink->right * across, -ink->bottom * up)};
    }

    // How far a character off the paper is from where the filter would set
    // it, measured where the page meant it to be, so the distance is the one
    // to move it by.
    double offBy(const PlacedCharacter& placed, int row, const QRectF& paper) const
    {
        const QMarginsF& margins = geometry.margins;
        switch (placed.offPaper) {
        case OffPaper::No: break;
        case OffPaper::Wrapped:
        case OffPaper::Cut:
            return margins.left() + (placed.column + 1) * width - (geometry.paper.width() - margins.right());
        case OffPaper::NextPage:
            return margins.top() + (row + 1) * height - (geometry.paper.height() - margins.bottom());
        case OffPaper::BeyondEdge: {
            const QRectF box = judged(placed);
            return std::max({-box.left(), -box.top(), box.right() - paper.right(), box.bottom() - paper.bottom()});
        }
        }
        return 0.0;
    }
};

} // namespace

LineCache::Lines& LineCache::of(Label label, const SheetGeometry& sheet, const PrinterGeometry& geometry)
{
    for (Lines& kept : labels_) {
        if (kept.label == label && kept.sheet == &sheet) {
            if (kept.geometry != geometry) {
                kept.geometry = geometry;
                kept.lines.clear();
            }
            return kept;
        }
    }
    labels_ += Lines{label, &sheet, geometry, {}};
    return labels_.last();
}

SheetLayout layOutOnSheet(const QStringList& page, const PrinterGeometry& geometry, Label label,
                          const SheetGeometry& sheet, const QList<FieldCut>& cuts, LineCache* cache)
{
    SheetLayout layout;
    layout.paper = QRectF(QPointF(0.0, 0.0), geometry.paper);
    layout.label = sheet.labelBox(label);
    SheetFit& fit = layout.fit;
    fit.unknown = geometry.unknown;
    fit.outOfRange = geometry.outOfRange;
    // A geometry made by hand is checked as one read from the print server
    // is, before anything is worked out from its numbers.
    if (!fit.unknown) {
        if (const std::optional<NumbersOutOfReach> outOfReach = numbersOutOfReach(geometry)) {
            fit.unknown = outOfReach->unknown;
            fit.outOfRange = outOfReach->outOfRange;
        }
    }
    if (fit.unknown) {
        return layout;
    }
    const QMarginsF& margins = geometry.margins;
    Grid grid{geometry, 72.0 / geometry.cpi, 72.0 / geometry.lpi};
    grid.columns = wholeCount(geometry.paper.width() - margins.right() - margins.left(), grid.width);
    grid.linesPerPage = wholeCount(geometry.paper.height() - margins.bottom() - margins.top(), grid.height);
    if (grid.columns < 1 || grid.linesPerPage < 1) {
        fit.unknown = Unknown::NoRoom;
        return layout;
    }
    fit.otherPaper = !sameSize(geometry.paper, sheet.paper);
    // What the printer reaches moves with its own offset: its margins are
    // its own page's, and that page lies on the paper where the offset puts it.
    const QMarginsF& own = geometry.printable;
    const QRectF reach =
        layout.paper.adjusted(own.left(), own.top(), -own.right(), -own.bottom()).translated(geometry.offset);

    QList<int> rows; // the printed row each line of the page starts on
    rows.reserve(page.size());
    qsizetype cells = 0;
    for (const QString& text : page) {
        cells += text.size();
    }
    layout.characters.reserve(cells);
    // Each line's spills are noted into the page's in the page's order, so
    // the farthest of each way and the first of equals are the page's own
    // whether a line was laid out now or before.
    QList<LineCache::Line>* kept = cache ? &cache->of(label, sheet, geometry).lines : nullptr;
    if (kept) {
        kept->resize(page.size());
    }
    LineCache::Line fresh;
    int row = 0; // of the printed text, counting every page and every wrapped line
    for (int line = 0; line < page.size(); ++line) {
        rows += row;
        const QString& text = page.at(line);
        LineCache::Line& laidOut = kept ? (*kept)[line] : fresh;
        if (!kept || laidOut.row != row || laidOut.text != text || laidOut.characters.size() != text.size()) {
            laidOut.text = text;
            laidOut.row = row;
            laidOut.characters.clear();
            laidOut.spills.clear();
            for (int column = 0; column < text.size(); ++column) {
                PlacedCharacter placed = grid.place(text.at(column), line, column, row, layout.paper);
                const bool onPaper = placed.offPaper == OffPaper::No;
                placed.inside = onPaper && within(judged(placed), layout.label);
                placed.inReach = !onPaper || within(judged(placed), reach);
                if (printsSomething(placed)) {
                    const double off = onPaper ? 0.0 : std::max(grid.offBy(placed, row, layout.paper), 0.0);
                    judge(laidOut.spills, placed, layout.label, reach, off);
                }
                laidOut.characters += placed;
            }
        }
        layout.characters += laidOut.characters;
        for (const Spill& spill : std::as_const(laidOut.spills)) {
            note(fit.spills, spill);
        }
        const int wrappedRows =
            geometry.wrap && !text.isEmpty() ? static_cast<int>((text.size() - 1) / grid.columns) : 0;
        row += 1 + wrappedRows;
    }
    for (const FieldCut& cut : cuts) {
        if (cut.line < 0 || cut.line >= rows.size()) {
            continue; // not this page's
        }
        for (int i = 0; i < cut.text.size(); ++i) {
            PlacedCharacter placed =
                grid.place(cut.text.at(i), cut.line, cut.column + i, rows.at(cut.line), layout.paper);
            placed.inside = false;
            if (placed.offPaper == OffPaper::No) {
                layout.cut += placed;
            }
        }
    }

    std::stable_sort(fit.spills.begin(), fit.spills.end(), worse);
    if (!fit.spills.isEmpty() && fit.spills.first().overflow != Overflow::PastPrintableArea) {
        const Spill& worst = fit.spills.first();
        fit.overflow = worst.overflow;
        fit.offPaper = worst.offPaper;
        fit.by = worst.by;
        fit.line = worst.line;
        fit.column = worst.column;
    }
    fit.verdict = fit.spills.isEmpty() ? Fit::Fits : Fit::DoesNotFit;
    return layout;
}

} // namespace quillet
