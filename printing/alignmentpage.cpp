#include "printing/alignmentpage.h"

#include "printing/labelpage.h"
#include "printing/labelpositions.h"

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

QStringList alignmentPage()
{
    int lines = 0;
    for (const LabelPosition& position : labelPositions) {
        lines = std::max(lines, position.line + 14);
    }
    QStringList page(lines);
    for (const LabelPosition& position : labelPositions) {
        const int first = position.line + alignmentFirstLine;
        const int last = position.line + alignmentLastLine;
        const int left = position.column;
        const int right = position.column + labelWidth - 1;
        put(page[first], left, u"+--");
        put(page[first + 1], left, u"|");
        put(page[last - 1], right, u"|");
        put(page[last], right - 2, u"--+");

        // Centred as labelPage centres a disk name in the label's 25 cells.
        const QStringView name = position.questionName;
        const double centred = (labelWidth - static_cast<double>(name.size())) / 2.0 + left;
        put(page[position.line + alignmentNameLine], roundHalfToEven(centred), name);
    }
    return page;
}

PrintOutcome printAlignmentPage(Printer& printer)
{
    return printer.print(QStringLiteral("Quillet alignment page"), labelDocument(alignmentPage()));
}

} // namespace quillet
