// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program's windows share in how they are drawn: positions and sizes
// given in twips, and the form's font.

#include <QFont>

namespace quillet {

// 15 twips make one logical pixel, so Qt's own high-DPI scaling still applies
// on top.
inline constexpr int twipsPerPixel = 15;
inline constexpr int px(int twips) { return (twips + twipsPerPixel / 2) / twipsPerPixel; }

// "MS Sans Serif", bold, at `points`. Where that face is not installed (on
// most systems) the desktop's own sans-serif face stands in for it.
QFont formFont(double points);

} // namespace quillet
