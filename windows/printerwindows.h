// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Line Up the Printer and Choose Printer as the main window opens them: each
// a new window over it, modal to it, gone once closed, both about Quillet's
// printer.
//   Line Up saved or reset -> offsetsChanged() (the Preview asks again)
//   Choose Printer's choice -> QuilletPrinter::choose() -> its changed()

#include "platform/platform.h"
#include "session/quilletprinter.h"

#include <QObject>

class QWidget;

namespace quillet {

class PrinterWindows final : public QObject {
    Q_OBJECT
public:
    PrinterWindows(QWidget* window, QuilletPrinter& printer, PrinterOffsets& offsets, MessageBoxes& boxes);

    void openLineUp();
    void openChoosePrinter();

signals:
    void offsetsChanged();

private:
    QWidget* window_;
    QuilletPrinter& printer_;
    PrinterOffsets& offsets_;
    MessageBoxes& boxes_;
};

} // namespace quillet
