#include "printcommand.h"

namespace quillet {

QString labelName(int column, int line)
{
    QString row;
    switch (line) {
    case 3: row = QStringLiteral("TOP"); break;
    case 21: row = QStringLiteral("MIDDLE"); break;
    case 39: row = QStringLiteral("BOTTOM"); break;
    default: return {};
    }
    // The column names carry their own leading space.
    switch (column) {
    case 0: return row + QStringLiteral(" LEFT");
    case 27: return row + QStringLiteral(" CENTER");
    case 55: return row + QStringLiteral(" RIGHT");
    default: return {};
    }
}

PrintOutcome printLabel(Printer& printer, const LabelJob& job)
{
    return printer.print(QStringLiteral("Quillet label ") + printable(job.diskName), labelDocument(labelPage(job)));
}

} // namespace quillet
