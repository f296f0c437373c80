#pragma once

#include "platform.h"

namespace quillet {

// The first-start flag in QSettings, in the user's configuration folder
// (~/.config/Quillet/Quillet.conf). A folder that cannot be written leaves the
// flag unset, so the disclaimer simply comes back at the next start.
class SettingsFirstStartFlag final : public FirstStartFlag {
public:
    bool isSet() override;
    void set(bool value) override;
};

} // namespace quillet
