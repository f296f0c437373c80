// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/sqlitecatalogue.h"
#include "platform/cupsprinter.h"
#include "platform/cupsprinterinfo.h"
#include "platform/qtmessageboxes.h"
#include "platform/storagevolumes.h"
#include "platform/usersettings.h"
#include "windows/mainwindow.h"

#include <QApplication>
#include <QDir>

// Builds the platform services on the stack, hands them to the main window and returns the event
// loop's result as the exit status.
int main(int argc, char* argv[])
{
    // Must exist before any widget; declared first, it is also destroyed last.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillet"));
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillet.quillet"));

    // These locals precede the window, so they are destroyed only after it.
    quillet::QtMessageBoxes boxes;
    quillet::CupsPrinter printer;
    quillet::StorageVolumes volumes;
    quillet::SettingsFirstStartFlag firstStart;
    quillet::SettingsSheetStore sheet;
    quillet::CupsPrinterInfo printerInfo;
    quillet::SettingsPrinterOffsets printerOffsets;
    quillet::SettingsPrinterChoice printerChoice;
    quillet::SqliteCatalogue catalogue;
    quillet::Main window({boxes, printer, volumes, firstStart, sheet, printerInfo, printerOffsets, printerChoice,
                          QDir::currentPath(), catalogue});
    // The window's constructor needs the boxes, so their parent can only be set once both exist.
    boxes.setParent(&window);
    window.show();
    return QApplication::exec();
}
