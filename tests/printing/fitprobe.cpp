// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the default printer's geometry as the Preview does and prints, for a
// full label on each of the nine positions, the Preview's Fit line: one
// line each, in the position buttons' order. The run printer's test runs it
// under scripts/private-printer.sh.

#include "platform/cupsprinterinfo.h"
#include "printing/labelpage.h"
#include "sheet/labels.h"
#include "sheet/sheetlayout.h"
#include "tests/support/fulllabel.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    quillet::CupsPrinterInfo info;
    const quillet::PrinterGeometry geometry = info.geometry();
    std::printf("%s\n", qPrintable(quillet::printerLine(geometry)));
    for (int i = 0; i < quillet::Label::count; ++i) {
        const quillet::Label label = *quillet::Label::ofButton(i);
        const quillet::SheetLayout layout = quillet::layOutOnSheet(
            quillet::labelPage(quillet::testing::fullLabel(label.pageColumn(), label.pageLine())), geometry, label);
        std::printf("%s\n", qPrintable(quillet::fitSentence(layout.fit, geometry)));
    }
    return 0;
}
