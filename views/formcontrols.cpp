// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/formcontrols.h"

#include "look/form.h"
#include "views/characterlimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillet {

QRect twips(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& box)
{
    auto* label = named(new QLabel(caption, parent), name);
    label->setGeometry(box);
    return label;
}

QLabel* makeAutoSizeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& box)
{
    QLabel* label = makeLabel(parent, name, caption, box);
    label->resize(label->sizeHint().expandedTo(QSize(0, box.height())));
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& box)
{
    auto* button = named(new QPushButton(caption, parent), name);
    button->setGeometry(box);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name, int maxLength, const QRect& box)
{
    auto* edit = named(new QLineEdit(parent), name);
    edit->setGeometry(box);
    edit->setAlignment(Qt::AlignCenter);
    // Counted in characters: the box's own length counts UTF-16 units.
    edit->setMaxLength(CharacterLimit::unitsFor(maxLength));
    edit->setValidator(new CharacterLimit(maxLength, edit));
    return edit;
}

int textBoxWidthFor(const QLineEdit* box, const QString& text)
{
    const QMargins margins = box->textMargins();
    constexpr int frameAndInnerMargin = 2 * (2 + 2) + 2;
    return box->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + frameAndInnerMargin;
}

QString spoken(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

void setShown(const std::vector<QWidget*>& controls, bool shown)
{
    for (QWidget* control : controls) {
        control->setVisible(shown);
    }
}

std::vector<QPointer<QWidget>> disableAllBut(QWidget* parent, const std::vector<QWidget*>& kept)
{
    std::vector<QPointer<QWidget>> disabled;
    for (QWidget* control : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (std::find(kept.begin(), kept.end(), control) == kept.end() && control->isEnabled()) {
            control->setEnabled(false);
            disabled.emplace_back(control);
        }
    }
    return disabled;
}

void enableAgain(std::vector<QPointer<QWidget>>& disabled)
{
    for (const QPointer<QWidget>& control : disabled) {
        if (control) {
            control->setEnabled(true);
        }
    }
    disabled.clear();
}

} // namespace quillet
