// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace quillet {

// The drive list: a combo box of mounted volumes. A screen reader hears it
// named by its accessible name ("Drive") with the chosen volume as its value;
// a plain combo box on Linux gives its current text as its name.
class DriveList final : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent);
};

} // namespace quillet
