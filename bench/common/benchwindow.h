// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window Main as the window benchmarks time it, over the tests' fakes: the
// root volume alone, always ready; the disclaimer agreed to; nothing
// printed; boxes recorded rather than shown, so a box is a fault of the run
// that the benchmark reports. A benchmark that times the catalogue or the
// mount table gives its own. Header only, as paintwatch.h.

#include "bench/common/paintwatch.h"
#include "tests/support/fakes.h"
#include "windows/mainwindow.h"

#include <QString>
#include <QStringList>

namespace quillet::bench {

struct BenchWindow {
    explicit BenchWindow(const QString& currentDirectory, Catalogue* ownCatalogue = nullptr,
                         Volumes* ownVolumes = nullptr)
        : main(Platform{boxes, printer, ownVolumes != nullptr ? *ownVolumes : volumes, agreed, sheet, printerInfo,
                        printerOffsets, printerChoice, currentDirectory,
                        ownCatalogue != nullptr ? *ownCatalogue : catalogue})
    {
    }

    // Shows the window and runs the event loop until it has painted; false
    // when it was not within a minute.
    bool showAndPaint()
    {
        PaintWatch painted(&main);
        main.show();
        return runUntilPainted(painted);
    }

    // What the boxes were asked to show, in turn.
    QStringList messages() const
    {
        QStringList texts;
        for (const testing::ShownBox& box : boxes.shown) {
            texts.append(box.text);
        }
        return texts;
    }

    testing::FakeBoxes boxes;
    testing::FakePrinter printer;
    testing::FakeVolumes volumes;
    testing::FakeFirstStart agreed{true};
    testing::FakeSheetStore sheet;
    testing::FakePrinterInfo printerInfo;
    testing::FakePrinterOffsets printerOffsets;
    testing::FakePrinterChoice printerChoice;
    testing::FakeCatalogue catalogue;
    Main main;
};

} // namespace quillet::bench
