// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A QLabel that remembers what it measured, for every such label of the
// process: a layout asks a wrapped line for its size hints and its height at
// a width many times over, and QLabel lays the whole text out each time it
// is asked anew (five times for the hints alone). A window opened again
// shows the same words in the same font, so its lines are measured once a
// session. Every answer is QLabel's own, as it first gave it for the same
// text, font and settings, so the window lays out to the pixel as before.

#include <QLabel>

namespace quillet {

class MeasuredLabel final : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
};

} // namespace quillet
