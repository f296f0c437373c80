// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/labels.h"
#include "sheet/sheetstate.h"

#include <QRadioButton>
#include <array>

namespace quillet {

// A position button of the little sheet. A label already printed on is drawn
// crossed out over a grey box, and says so to a screen reader ("Top left,
// used"); it can still be chosen.
class PositionButton final : public QRadioButton {
    Q_OBJECT
public:
    PositionButton(const QString& labelName, QWidget* parent);

    void setUsed(bool used);
    bool isUsed() const { return used_; }
    // Names the button after its label and whether it is used.
    void updateAccessibleName();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString labelName_;
    bool used_ = false;
};

// The little sheet's buttons, in the order of their buttons, each showing
// whether its label is used on `sheet`.
void showUsed(const std::array<PositionButton*, Label::count>& buttons, const SheetState& sheet);

} // namespace quillet
