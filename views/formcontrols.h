// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The form's controls as the window Main makes them: each named (tests and
// accessibility clients find it by its objectName) and placed in twips, as
// the form gives its boxes. The other windows' buttons are named the same
// way, and laid out in a row rather than placed.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <initializer_list>
#include <vector>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;

namespace quillet {

// A box of the form in twips, as pixels.
QRect twips(int left, int top, int width, int height);

template <typename Widget>
Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& box);
// A label that sizes itself to its caption, keeping its left and top.
QLabel* makeAutoSizeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& box);
// A button that is never the default: Enter in a text box presses nothing.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& box);
// A dialog's button, laid out rather than placed; Enter presses the one made
// DialogButton::Default.
enum class DialogButton { Plain, Default };
QPushButton* makeDialogButton(QWidget* parent, const QString& name, const QString& caption,
                              DialogButton kind = DialogButton::Plain);
// A dialog's row of buttons: `leading` at its left, `trailing` at its right.
QHBoxLayout* buttonRow(const std::vector<QPushButton*>& leading, const std::vector<QPushButton*>& trailing);
// An item of a menu, named as the control it is, put in `*item`; no item: a
// separator.
struct MenuItem {
    QAction** item = nullptr;
    QStringView name;
    QStringView caption;
};
void addItems(QMenu* menu, std::initializer_list<MenuItem> items);
// A centred text box holding at most `maxLength` characters.
QLineEdit* makeTextBox(QWidget* parent, const QString& name, int maxLength, const QRect& box);
// A caption over a picture: centred, black on white, in the form's 12-point font.
QLabel* makePictureCaption(QWidget* parent, const QString& name, const QString& caption, const QRect& box);
// A line of the form: a box filled with the colour of its text.
QFrame* makeLine(QWidget* parent, const QString& name, const QRect& box);

// The width a text box needs to show `text` whole: the text, the box's frame,
// its text margins and the room the cursor takes.
int textBoxWidthFor(const QLineEdit* box, const QString& text);

// A caption as a screen reader speaks it: without its mnemonic marker.
QString spoken(QString caption);
// Names each control below `form` that a label names (its buddy) after that
// label's caption, as spoken.
void nameAfterCaptions(QWidget* form);
// Tab goes from each of `order` to the next.
void chainTabOrder(const std::vector<QWidget*>& order);
// A fixed single border: no resizing, no maximize button, the size the
// window's contents ask for.
void fixSingleBorder(QMainWindow* window);

void setShown(const std::vector<QWidget*>& controls, bool shown);
// A menu of the menu bar and every item under it.
void setMenuEnabled(QMenu* menu, bool enabled);

// Disables every enabled child of `parent` but `kept`, and gives the ones it
// disabled, for enableAgain() to enable once more (those still there).
std::vector<QPointer<QWidget>> disableAllBut(QWidget* parent, const std::vector<QWidget*>& kept);
void enableAgain(std::vector<QPointer<QWidget>>& disabled);

} // namespace quillet
