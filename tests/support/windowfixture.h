// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/fakes.h"
#include "windows/mainwindow.h"

#include <QTemporaryDir>
#include <memory>

namespace quillet::testing {

// A window over fake boxes and volumes, started in a temporary current
// directory, printing on the fake printer unless given another (the real CUPS
// printer, for the tests against a print server of their own), and showing
// its boxes through the fake unless given others (the real ones, answered by
// the test), keeping the labels it prints in a fake catalogue unless given
// another. The disclaimer has been agreed to unless told otherwise.
struct WindowFixture {
    FakeBoxes boxes;
    FakePrinter printer;
    FakeVolumes volumes;
    FakeFirstStart firstStart{true};
    FakeSheetStore sheet;
    FakePrinterInfo printerInfo;
    FakePrinterOffsets printerOffsets;
    FakePrinterChoice printerChoice;
    FakeCatalogue catalogue;
    QTemporaryDir directory;
    std::unique_ptr<Main> window;

    Main& open() { return open(printer); }

    Main& open(Printer& with) { return open(with, boxes); }

    Main& open(Printer& with, MessageBoxes& showingBoxes) { return open(with, showingBoxes, catalogue); }

    // Keeping its labels in `keeping` (a real catalogue, for the tests of one).
    Main& open(Printer& with, MessageBoxes& showingBoxes, Catalogue& keeping)
    {
        window = std::make_unique<Main>(Platform{showingBoxes, with, volumes, firstStart, sheet, printerInfo,
                                                 printerOffsets, printerChoice, directory.path(), keeping});
        return *window;
    }
};

} // namespace quillet::testing
