#include "sheet/sheetlayout.h"

#include "sheet/wording.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// Sums of tenths of a point (80 cells of 7.2 pt) come out a hair off.
constexpr double slack = 1e-6;

int wholeCount(double length, double step) { return static_cast<int>(std::floor(length / step + slack)); }

bool sameSize(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) <= 1.0 && std::abs(a.height() - b.height()) <= 1.0;
}

bool within(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack
           && inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

// How far a cell leaves the label, and which way: the farthest of the four.
std::pair<Overflow, double> leaving(const QRectF& cell, const QRectF& label)
{
    std::pair<Overflow, double> worst{Overflow::None, 0.0};
    const std::pair<Overflow, double> sides[] = {{Overflow::Below, cell.bottom() - label.bottom()},
                                                 {Overflow::PastRightEdge, cell.right() - label.right()},
                                                 {Overflow::Above, label.top() - cell.top()},
                                                 {Overflow::PastLeftEdge, label.left() - cell.left()}};
    for (const auto& side : sides) {
        if (side.second > slack && side.second > worst.second) {
            worst = side;
        }
    }
    return worst;
}

// Anything off the paper is worse than any distance on it; then the farther.
bool worse(Overflow overflow, double by, const SheetFit& than)
{
    const bool off = overflow == Overflow::OffThePaper;
    const bool thanOff = than.overflow == Overflow::OffThePaper;
    if (off != thanOff) {
        return off;
    }
    return by > than.by;
}

// The "Cannot tell" of the Fit line: the state, and for a raw queue what it
// means for where the text lands.
QString cannotTell(Unknown why, const PrinterGeometry& geometry)
{
    QString clause = unknownClause(why, geometry, SentencePlace::Within);
    if (why == Unknown::RawQueue) {
        clause += QStringLiteral(": the printer itself decides where the text lands");
    }
    return clause + QLatin1Char('.');
}

QString whereItLands(const SheetFit& fit)
{
    const QString by = inchesAndMillimetres(fit.by);
    const QString vertical = QStringLiteral(" Line the printer up, or set page-top.");
    const QString horizontal = QStringLiteral(" Line the printer up, or set page-left.");
    switch (fit.overflow) {
    case Overflow::None: break;
    case Overflow::Below: return QStringLiteral("the last line ends %1 below the label.").arg(by) + vertical;
    case Overflow::Above: return QStringLiteral("the first line starts %1 above the label.").arg(by) + vertical;
    case Overflow::PastRightEdge:
        return QStringLiteral("a line ends %1 past the label's right edge.").arg(by) + horizontal;
    case Overflow::PastLeftEdge: return QStringLiteral("a line starts %1 left of the label.").arg(by) + horizontal;
    case Overflow::OffThePaper:
        switch (fit.offPaper) {
        case OffPaper::No: break;
        case OffPaper::Wrapped:
            return QStringLiteral(
                       "a line runs %1 past the printer's right margin, so its end wraps onto the next line.")
                       .arg(by)
                   + horizontal;
        case OffPaper::Cut:
            return QStringLiteral("a line runs %1 past the printer's right margin, so its end is cut off.").arg(by)
                   + horizontal;
        case OffPaper::NextPage:
            return QStringLiteral("the last line ends %1 below the printer's bottom margin, so it prints on a second "
                                  "page.")
                       .arg(by)
                   + vertical;
        case OffPaper::BeyondEdge:
            return QStringLiteral("the text reaches %1 beyond the edge of the paper.").arg(by)
                   + QStringLiteral(" Line the printer up, or set page-left and page-top.");
        }
        break;
    }
    return {};
}

} // namespace

SheetLayout layOutOnSheet(const QStringList& page, const PrinterGeometry& geometry, Label label,
                          const SheetGeometry& sheet)
{
    SheetLayout layout;
    layout.paper = QRectF(QPointF(0.0, 0.0), geometry.paper);
    layout.label = sheet.labelBox(label);
    SheetFit& fit = layout.fit;
    fit.unknown = geometry.unknown;
    if (!fit.unknown && geometry.paper.isEmpty()) {
        fit.unknown = Unknown::NoPaper;
    }
    if (!fit.unknown && !(geometry.cpi > 0.0 && geometry.lpi > 0.0)) {
        fit.unknown = Unknown::UnusablePitch;
    }
    const double width = 72.0 / geometry.cpi;
    const double height = 72.0 / geometry.lpi;
    const QMarginsF& margins = geometry.margins;
    const double rightLimit = geometry.paper.width() - margins.right();
    const double bottomLimit = geometry.paper.height() - margins.bottom();
    const int columns = fit.unknown ? 0 : wholeCount(rightLimit - margins.left(), width);
    const int linesPerPage = fit.unknown ? 0 : wholeCount(bottomLimit - margins.top(), height);
    if (!fit.unknown && (columns < 1 || linesPerPage < 1)) {
        fit.unknown = Unknown::NoRoom;
    }
    if (fit.unknown) {
        return layout;
    }
    fit.otherPaper = !sameSize(geometry.paper, sheet.paper);

    const double fontSize = height * fontSizePerLine;
    int row = 0; // of the printed text, counting every page and every wrapped line
    for (int line = 0; line < page.size(); ++line) {
        const QString& text = page.at(line);
        for (int column = 0; column < text.size(); ++column) {
            PlacedCharacter placed;
            placed.character = text.at(column);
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
            // Where the filter sets the cell, and then where this printer
            // puts what the filter set.
            placed.cell =
                QRectF(margins.left() + printedColumn * width, margins.top() + pageRow * height, width, height)
                    .translated(geometry.offset);
            placed.baseline = placed.cell.top() + baselinePerLine * height;
            placed.glyph = QRectF(placed.cell.left(), placed.baseline - glyphAscentPerFont * fontSize, width,
                                  (glyphAscentPerFont + glyphDescentPerFont) * fontSize);

            // How far off the paper, measured where the page meant the
            // character to be, so the distance is the one to move it by.
            double off = 0.0;
            if (placed.offPaper != OffPaper::No) {
                off = margins.left() + (column + 1) * width - rightLimit;
            } else if (placed.page > 0) {
                placed.offPaper = OffPaper::NextPage;
                off = margins.top() + (printedRow + 1) * height - bottomLimit;
            } else if (!within(placed.cell, layout.paper)) {
                placed.offPaper = OffPaper::BeyondEdge;
                off = std::max({-placed.cell.left(), -placed.cell.top(), placed.cell.right() - layout.paper.right(),
                                placed.cell.bottom() - layout.paper.bottom()});
            }
            placed.inside = placed.offPaper == OffPaper::No && within(placed.cell, layout.label);

            if (placed.character != QLatin1Char(' ')) {
                const auto [overflow, by] = placed.offPaper != OffPaper::No
                                                ? std::pair{Overflow::OffThePaper, std::max(off, 0.0)}
                                                : leaving(placed.cell, layout.label);
                if (overflow != Overflow::None && worse(overflow, by, fit)) {
                    fit.overflow = overflow;
                    fit.offPaper = placed.offPaper;
                    fit.by = by;
                    fit.line = line;
                    fit.column = column;
                }
            }
            layout.characters += placed;
        }
        const int wrappedRows = geometry.wrap && !text.isEmpty() ? static_cast<int>((text.size() - 1) / columns) : 0;
        row += 1 + wrappedRows;
    }
    fit.verdict = fit.overflow == Overflow::None ? Fit::Fits : Fit::DoesNotFit;
    return layout;
}

QString fitSentence(const SheetFit& fit, const PrinterGeometry& geometry, const SheetGeometry& sheet)
{
    if (fit.verdict == Fit::CannotTell) {
        return QStringLiteral("Cannot tell: ") + cannotTell(fit.unknown.value_or(Unknown::NoPaper), geometry);
    }
    QString sentence = fit.verdict == Fit::Fits ? QStringLiteral("Fits: every line lands inside the label.")
                                                : QStringLiteral("Does not fit: ") + whereItLands(fit);
    if (fit.otherPaper) {
        sentence += QStringLiteral(" The printer's paper is %1, not %2: this assumes the sheet is fed against its top "
                                   "left corner.")
                        .arg((geometry.paperName.isEmpty() ? paperName(geometry.paper) : geometry.paperName),
                             QString::fromLatin1(sheet.paperName));
    }
    return sentence;
}

} // namespace quillet
