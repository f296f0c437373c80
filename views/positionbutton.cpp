// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/positionbutton.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace quillet {

// A radio button that can be marked as used, which changes both its accessible name and its
// painting. showUsed() passes the sheet's state to each label's button through setUsed(), which
// stores the flag, then renews the name and asks for a repaint.
PositionButton::PositionButton(const QString& labelName, QWidget* parent)
    : QRadioButton(parent)
    , labelName_(labelName)
{
    updateAccessibleName();
}

void PositionButton::updateAccessibleName()
{
    setAccessibleName(used_ ? labelName_ + QStringLiteral(", used") : labelName_);
}

void PositionButton::setUsed(bool used)
{
    // An unchanged flag costs no repaint, so showUsed() can run over all the buttons freely.
    if (used == used_) {
        return;
    }
    used_ = used;
    updateAccessibleName();
    update();
}

void PositionButton::paintEvent(QPaintEvent* event)
{
    if (!used_) {
        QRadioButton::paintEvent(event);
        return;
    }
    // The indicator on a grey box, crossed: still a radio button that shows
    // whether it is chosen, at any scale.
    QPainter painter(this);
    // Painting order matters: the fill would cover the button, and the button the cross.
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    QStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_RadioButton, &option, &painter, this);
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    QPen pen(palette().color(QPalette::WindowText));
    // An eighth of the indicator's width, at least 1.5: 16 px gives 2, while 10 px would give 1.25
    // and is raised to 1.5.
    pen.setWidthF(std::max(1.5, indicator.width() / 8.0));
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawLine(indicator.topLeft(), indicator.bottomRight());
    painter.drawLine(indicator.topRight(), indicator.bottomLeft());
}

void showUsed(const std::array<PositionButton*, Label::count>& buttons, const SheetState& sheet)
{
    for (const Label label : Label::all()) {
        // label.button() is the index into the array; at() throws if it falls outside.
        buttons.at(static_cast<std::size_t>(label.button()))->setUsed(sheet.isUsed(label));
    }
}

} // namespace quillet
