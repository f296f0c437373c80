#pragma once

// What is kept between runs in the user's settings file
// ($XDG_CONFIG_HOME/Quillet/Quillet.conf): the first-start flag and the sheet
// in the tray, each read and saved through SafeSettings.

#include "platform/platform.h"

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

// The sheet's state, read and saved the same way:
// what cannot be read is no sheet (a new one), and nothing is written where
// it must not be.
class SettingsSheetStore final : public SheetStore {
public:
    QString load() override;
    void save(const QString& text) override;
};

} // namespace quillet
