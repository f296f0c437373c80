#pragma once

#include "fakes.h"
#include "mainwindow.h"

#include <QTemporaryDir>
#include <memory>

namespace quillet::testing {

// A window over fake boxes, printer and volumes, started in a temporary
// current directory. The disclaimer has been agreed to unless told otherwise.
struct WindowFixture {
    FakeBoxes boxes;
    FakePrinter printer;
    FakeVolumes volumes;
    FakeFirstStart firstStart{true};
    QTemporaryDir directory;
    std::unique_ptr<Main> window;

    Main& open()
    {
        window = std::make_unique<Main>(Platform{boxes, printer, volumes, firstStart, directory.path()});
        return *window;
    }
};

} // namespace quillet::testing
