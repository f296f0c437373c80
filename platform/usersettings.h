// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What is kept between runs in the user's settings file
// ($XDG_CONFIG_HOME/Quillet/Quillet.conf): the first-start flag, the sheet
// in each printer's tray, each printer's own offset and the printer Quillet
// prints on, each read and saved through SafeSettings.

#include "platform/platform.h"

#include <memory>

class QFileSystemWatcher;

namespace quillet {

// The first-start flag. Only the value `true` counts as agreed. A settings
// file that cannot be read or must not be written (a FIFO, a device, a link
// to a read-only file, a folder that cannot be written) leaves the flag as it
// reads, so the disclaimer simply comes back at the next start.
class SettingsFirstStartFlag final : public FirstStartFlag {
public:
    bool isSet() override;
    void set(bool value) override;
};

// Each printer's sheet, read and saved the same way: what cannot be read is
// no sheet (a new one), and nothing is written where it must not be. The
// default printer's sheet is "sheet", as it was before there were more; a
// printer's "printerSheets/<name>", an instance's
// "instanceSheets/<name>/<instance>". A change is made under a lock file
// beside the settings file, so two windows changing a sheet at once both
// keep their change; the settings file's folder is watched for another
// window's.
class SettingsSheetStore final : public SheetStore {
public:
    SettingsSheetStore();
    ~SettingsSheetStore() override;
    SettingsSheetStore(const SettingsSheetStore&) = delete;
    SettingsSheetStore& operator=(const SettingsSheetStore&) = delete;

    QString load(const QString& printer) override;
    std::optional<QString> update(const QString& printer,
                                  const std::function<QString(const QString& kept)>& change) override;
    void watch(std::function<void()> changed) override;

private:
    std::unique_ptr<QFileSystemWatcher> watcher_;
};

// Each printer's offset, as "printerOffsets/<name>" (an instance's as
// "instanceOffsets/<name>/<instance>"), its value the points right and down
// ("8.5 -5.67"). A value that does not read as two numbers is no offset; a
// file that must not be written is left as it is.
class SettingsPrinterOffsets final : public PrinterOffsets {
public:
    QPointF offset(const QString& printer) override;
    bool setOffset(const QString& printer, std::optional<QPointF> offset) override;
};

// The printer Quillet prints on, as "printer"; none (the default) when it
// does not read as a name.
class SettingsPrinterChoice final : public PrinterChoice {
public:
    QString printer() override;
    bool choose(const QString& printer) override;
};

} // namespace quillet
