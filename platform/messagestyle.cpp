// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messagestyle.h"

namespace quillet {

// Masks the style number field by field: 4388 is 0x1124, giving Yes/No, question, second default
// and system-modal. Unlisted values fall back to OK and no icon.
MessageStyle MessageStyle::decode(int style)
{
    MessageStyle decoded;
    decoded.buttons = (style & 0xF) == 4 ? Buttons::YesNo : Buttons::Ok;
    switch (style & 0xF0) {
    case 0x10: decoded.icon = Icon::Critical; break;
    case 0x20: decoded.icon = Icon::Question; break;
    case 0x30: decoded.icon = Icon::Exclamation; break;
    case 0x40: decoded.icon = Icon::Information; break;
    default: decoded.icon = Icon::None; break;
    }
    // An OK box has no second button, so 0x100 is ignored there.
    decoded.secondIsDefault = (style & 0xF00) == 0x100 && decoded.buttons == Buttons::YesNo;
    decoded.systemModal = (style & 0x1000) != 0;
    return decoded;
}

} // namespace quillet
