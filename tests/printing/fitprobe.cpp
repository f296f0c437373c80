// Asks the default printer's geometry as the Preview does and prints, for the
// fullest label on each of the nine positions, the Preview's Fit line: one
// line each, in the position buttons' order. The run printer's test runs it
// under scripts/private-printer.sh.

#include "cupsprinterinfo.h"
#include "labelorder.h"
#include "labelpage.h"
#include "labelpositions.h"
#include "sheetlayout.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    quillet::CupsPrinterInfo info;
    const quillet::PrinterGeometry geometry = info.defaultGeometry();
    std::printf("%s\n", qPrintable(quillet::printerLine(geometry)));
    for (int i = 0; i < quillet::labelCount; ++i) {
        quillet::LabelJob job;
        job.column = quillet::labelPositions.at(static_cast<std::size_t>(i)).column;
        job.line = quillet::labelPositions.at(static_cast<std::size_t>(i)).line;
        job.diskName = QStringLiteral("BACKUP DISK 12 OF 20");
        for (std::size_t line = 0; line < job.entries.size(); ++line) {
            job.entries.at(line) = QStringLiteral("FILE%1.W").arg(line + 1, 2, 10, QLatin1Char('0'));
            job.comments.at(line) = QStringLiteral("comment line %1").arg(line + 1, 2, 10, QLatin1Char('0'));
        }
        const quillet::SheetLayout layout =
            quillet::layOutOnSheet(quillet::labelPage(job), geometry, quillet::sheetLabelOfPosition(i));
        std::printf("%s\n", qPrintable(quillet::fitSentence(layout.fit, geometry)));
    }
    return 0;
}
