// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/printerwindows.h"

#include "windows/chooseprinter.h"
#include "windows/lineup.h"

namespace quillet {

// Opens the two printer windows over the main window and passes on their results: changed offsets
// as this class's own signal, a chosen printer straight to printer_. Each call makes a new window.
PrinterWindows::PrinterWindows(QWidget* window, QuilletPrinter& printer, PrinterOffsets& offsets, MessageBoxes& boxes)
    : window_(window)
    , printer_(printer)
    , offsets_(offsets)
    , boxes_(boxes)
{
}

void PrinterWindows::openLineUp()
{
    auto* lineUp = new LineUp(printer_, offsets_, boxes_, window_);
    // open() returns while the window still shows, so it lives on the heap and deletes itself on
    // closing.
    lineUp->setAttribute(Qt::WA_DeleteOnClose);
    connect(lineUp, &LineUp::offsetsChanged, this, &PrinterWindows::offsetsChanged);
    lineUp->open();
}

void PrinterWindows::openChoosePrinter()
{
    auto* choose = new ChoosePrinter(printer_, offsets_, printer_.chosen(), window_);
    choose->setAttribute(Qt::WA_DeleteOnClose);
    // When nothing could be kept, the printer is still used while the window
    // runs.
    connect(choose, &ChoosePrinter::chosen, this, [this](const QString& printer) { printer_.choose(printer); });
    choose->open();
}

} // namespace quillet
