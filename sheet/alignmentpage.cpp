// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/alignmentpage.h"

#include "printing/labelpage.h"
#include "sheet/distance.h"
#include "sheet/sheetlayout.h"

#include <algorithm>

namespace quillet {

namespace {

// Writes `text` into `line` from cell `column`, widening the line with spaces
// as far as it needs.
void put(QString& line, int column, QStringView text)
{
    const qsizetype end = column + text.size();
    if (line.size() < end) {
        line.resize(end, QLatin1Char(' '));
    }
    line.replace(column, text.size(), text.toString());
}

} // namespace

std::optional<QPointF> markFromCorner(const PrinterGeometry& geometry, Label label, const SheetGeometry& sheet)
{
    // The mark's cell as the sheet model places it: a page of nothing but
    // the "+" where the alignment page has it.
    const int line = label.pageLine() + alignmentFirstLine;
    QStringList page(line + 1);
    page.last() = QString(label.pageColumn(), QLatin1Char(' ')) + QLatin1Char('+');
    const SheetLayout layout = layOutOnSheet(page, geometry, label, sheet);
    if (layout.characters.isEmpty()) {
        return std::nullopt;
    }
    const QRectF cell = layout.characters.last().cell;
    const QPointF cross(cell.left() + markCrossAcross * cell.width(),
                        cell.top() + markCrossDownPerLine * cell.height());
    return cross - layout.label.topLeft();
}

QStringList alignmentPage(const PrinterGeometry& geometry, const QLocale& locale)
{
    int lines = 0;
    for (const Label label : Label::all()) {
        lines = std::max(lines, label.pageLine() + labelPageLines);
    }
    QStringList page(lines);
    for (const Label label : Label::all()) {
        const int first = label.pageLine() + alignmentFirstLine;
        const int last = label.pageLine() + alignmentLastLine;
        const int left = label.pageColumn();
        const int right = left + labelWidth - 1;
        put(page[first], left, u"+--");
        put(page[first + 1], left, u"|");
        put(page[last - 1], right, u"|");
        put(page[last], right - 2, u"--+");

        // Centred as labelPage centres a disk name in the label's 25 cells.
        const QString name = label.questionName();
        const double centred = (labelWidth - static_cast<double>(name.size())) / 2.0 + left;
        put(page[label.pageLine() + alignmentNameLine], roundHalfToEven(centred), name);

        // At most 23 cells each, from the third: inside the label, clear of
        // the mark's arm.
        if (const std::optional<QPointF> mark = markFromCorner(geometry, label)) {
            const QString words[] = {
                QStringLiteral("The + above should sit"), rightward(mark->x(), locale) + QStringLiteral(" and"),
                downward(mark->y(), locale) + QStringLiteral(" from"), QStringLiteral("the corner of the label")};
            int at = label.pageLine() + alignmentWordsLine;
            for (const QString& text : words) {
                put(page[at++], left + alignmentWordsCell, QStringView(text).left(labelWidth - alignmentWordsCell));
            }
        }
    }
    return page;
}

PrintOutcome printAlignmentPage(Printer& printer, const PrinterGeometry& geometry)
{
    return printer.print(QStringLiteral("Quillet alignment page"), labelDocument(alignmentPage(geometry)));
}

} // namespace quillet
