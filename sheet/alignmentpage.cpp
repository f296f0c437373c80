#include "sheet/alignmentpage.h"

#include "printing/labelpage.h"
#include "sheet/labels.h"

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
    for (const Label label : Label::all()) {
        lines = std::max(lines, label.pageLine() + 14);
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
    }
    return page;
}

PrintOutcome printAlignmentPage(Printer& printer)
{
    return printer.print(QStringLiteral("Quillet alignment page"), labelDocument(alignmentPage()));
}

} // namespace quillet
