// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's artwork. It is built in as plain pixels (made from the PNGs
// in assets/ when the program is built), so showing it at start-up needs no
// image decoder and no image plugins.

#include <QIcon>
#include <QPixmap>

namespace quillet {

// The program's icon, at the sizes a window is drawn with.
QIcon appIcon();

// The diskette picture of the main window: 300 × 326 pixels, 24-bit colour.
QPixmap diskettePicture();

} // namespace quillet
