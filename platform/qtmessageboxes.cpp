// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qtmessageboxes.h"

#include "platform/messagestyle.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace quillet {

namespace {

QMessageBox::Icon qtIcon(MessageStyle::Icon icon)
{
    switch (icon) {
    case MessageStyle::Icon::Critical: return QMessageBox::Critical;
    case MessageStyle::Icon::Question: return QMessageBox::Question;
    case MessageStyle::Icon::Exclamation: return QMessageBox::Warning;
    case MessageStyle::Icon::Information: return QMessageBox::Information;
    case MessageStyle::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The answer for the button the user pressed in a box made by build().
int answerOf(const QMessageBox& box)
{
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) {
        clicked = box.escapeButton();
    }
    switch (box.standardButton(clicked)) {
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    default: return AnswerOk;
    }
}

} // namespace

// One icon for each kind of button, for as long as the boxes last. A box's
// buttons come with icons of their own, new ones every time, which Qt decodes
// again and keeps in its pixmap cache under a key of their own when they are
// drawn: a thousand boxes would leave a thousand copies there. The first
// icon seen for a kind stands for it from then on.
struct QtMessageBoxes::ButtonIcons {
    std::map<int, QIcon> byButton;

    void share(QMessageBox& box)
    {
        for (QAbstractButton* button : box.buttons()) {
            if (button->icon().isNull()) {
                continue; // the style draws buttons without icons
            }
            const auto [kept, isNew] = byButton.try_emplace(int(box.standardButton(button)), button->icon());
            if (!isNew) {
                button->setIcon(kept->second);
            }
        }
    }
};

QtMessageBoxes::QtMessageBoxes(QWidget* parent)
    : parent_(parent)
    , buttonIcons_(std::make_unique<ButtonIcons>())
{
}

QtMessageBoxes::~QtMessageBoxes() = default;

void QtMessageBoxes::setParent(QWidget* parent) { parent_ = parent; }

QMessageBox* QtMessageBoxes::build(const QString& text, const QString& title, int style, QWidget* parent)
{
    const MessageStyle decoded = MessageStyle::decode(style);
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title);
    // Messages are plain text; the box shows a CR LF as one line break.
    box->setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box->setText(shown);
    box->setIcon(qtIcon(decoded.icon));

    if (decoded.buttons == MessageStyle::Buttons::YesNo) {
        QPushButton* yes = box->addButton(QMessageBox::Yes);
        QPushButton* no = box->addButton(QMessageBox::No);
        box->setDefaultButton(decoded.secondIsDefault ? no : yes);
        box->setEscapeButton(no);
    } else {
        QPushButton* ok = box->addButton(QMessageBox::Ok);
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
    }
    buttonIcons_->share(*box);

    if (decoded.systemModal) {
        box->setWindowModality(Qt::ApplicationModal);
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    } else {
        box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    }
    return box;
}

int QtMessageBoxes::show(const QString& text, const QString& title, int style)
{
    // The box lives for this call only. It is a child of the window so that it
    // is centred over it; the guard covers a window destroyed while it is open.
    const QPointer<QMessageBox> box = build(text, title, style, parent_);
    box->exec();
    if (box.isNull()) {
        return MessageStyle::decode(style).buttons == MessageStyle::Buttons::YesNo ? AnswerNo : AnswerOk;
    }
    const int answer = answerOf(*box);
    delete box.data();
    return answer;
}

} // namespace quillet
