#include "appicon.h"

#include <array>

namespace quillet {

QIcon appIcon()
{
    // One drawing per size, so the window manager and the task bar pick a
    // sharp one rather than scaling a single picture. Each is decoded as it
    // is added, at start-up: the larger sizes are left to the installed icon
    // theme, which menus and launchers read.
    constexpr std::array sizes{16, 32, 48, 64};
    QIcon icon;
    for (const int size : sizes) {
        icon.addFile(QStringLiteral(":/quillet/icons/quillet-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace quillet
