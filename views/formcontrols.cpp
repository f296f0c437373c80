// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/formcontrols.h"

#include "look/form.h"
#include "views/characterlimit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

namespace quillet {

// Builds and adjusts the controls that windows are made of. The make functions create a control
// under its parent and name it; those given a box also place it, in pixels such as twips()
// returns. The rest work on finished controls: captions and buddies must be set before
// nameAfterCaptions() copies them, and disableAllBut() returns the list that enableAgain() later
// uses up.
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
    // expandedTo() takes the larger of each dimension: a hint of 80 by 15 in a box 17 high gives
    // 80 by 17.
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

QPushButton* makeDialogButton(QWidget* parent, const QString& name, const QString& caption, DialogButton kind)
{
    auto* button = named(new QPushButton(caption, parent), name);
    button->setDefault(kind == DialogButton::Default);
    return button;
}

QHBoxLayout* buttonRow(const std::vector<QPushButton*>& leading, const std::vector<QPushButton*>& trailing)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* button : leading) {
        row->addWidget(button);
    }
    row->addStretch(1);
    for (QPushButton* button : trailing) {
        row->addWidget(button);
    }
    return row;
}

void addItems(QMenu* menu, std::initializer_list<MenuItem> items)
{
    for (const MenuItem& item : items) {
        if (item.item == nullptr) {
            menu->addSeparator();
        } else {
            *item.item = named(menu->addAction(item.caption.toString()), item.name.toString());
        }
    }
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name, int maxLength, const QRect& box)
{
    auto* edit = named(new QLineEdit(parent), name);
    edit->setGeometry(box);
    edit->setAlignment(Qt::AlignCenter);
    // Counted in characters: the box's own length counts UTF-16 units.
    edit->setMaxLength(CharacterLimit::unitsFor(maxLength));
    // With a limit of 10 the box allows 20 units, enough for ten emoji but also for 20 letters,
    // which the validator cuts to 10. The box owns it as its parent.
    edit->setValidator(new CharacterLimit(maxLength, edit));
    return edit;
}

QLabel* makePictureCaption(QWidget* parent, const QString& name, const QString& caption, const QRect& box)
{
    QLabel* label = makeLabel(parent, name, caption, box);
    label->setFont(formFont(12));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QFrame* makeLine(QWidget* parent, const QString& name, const QRect& box)
{
    auto* line = named(new QFrame(parent), name);
    line->setGeometry(box);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    // The auto-filled background is painted in the Window colour, so that role takes the text's
    // colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
    line->setPalette(palette);
    return line;
}

int textBoxWidthFor(const QLineEdit* box, const QString& text)
{
    const QMargins margins = box->textMargins();
    // Comes to 10: a text 100 px wide, with no text margins, needs 110.
    constexpr int frameAndInnerMargin = 2 * (2 + 2) + 2;
    return box->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + frameAndInnerMargin;
}

QString spoken(QString caption)
{
    // Doubled markers are parked as \x01 so that removing the single ones spares them: "Cut &&
    // &Paste" ends as "Cut & Paste".
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

void nameAfterCaptions(QWidget* form)
{
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (QWidget* buddy = label->buddy(); buddy != nullptr) {
            // The name is a copy, so a caption changed later needs another call.
            buddy->setAccessibleName(spoken(label->text()));
        }
    }
}

void chainTabOrder(const std::vector<QWidget*>& order)
{
    // Pairs are linked front to back, each control placed after one already in position. Fewer
    // than two controls leave the order alone.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
}

void fixSingleBorder(QMainWindow* window)
{
    // Changing the flags hides a window already on screen, so this belongs before it is shown.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);
    // The constraint keeps the window at its size hint when the contents change later; the call
    // below fixes the size at once.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    window->setFixedSize(window->sizeHint());
}

void setShown(const std::vector<QWidget*>& controls, bool shown)
{
    for (QWidget* control : controls) {
        control->setVisible(shown);
    }
}

void setMenuEnabled(QMenu* menu, bool enabled)
{
    menu->menuAction()->setEnabled(enabled);
    // Each item takes the same state, so enabling the menu also enables an item that had been
    // disabled on its own.
    for (QAction* item : menu->actions()) {
        item->setEnabled(enabled);
    }
}

std::vector<QPointer<QWidget>> disableAllBut(QWidget* parent, const std::vector<QWidget*>& kept)
{
    std::vector<QPointer<QWidget>> disabled;
    for (QWidget* control : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Controls already disabled are left off the list, so enableAgain() does not switch on
        // what was off before. Deeper descendants follow their parent and need no entry.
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
        // The pointer turns null if the control was deleted in the meantime.
        if (control) {
            control->setEnabled(true);
        }
    }
    // Emptied so that a second call enables nothing.
    disabled.clear();
}

} // namespace quillet
