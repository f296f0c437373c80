#include "qtmessageboxes.h"

#include "messagestyle.h"

#include <QMessageBox>
#include <QPushButton>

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

QtMessageBoxes::QtMessageBoxes(QWidget* parent)
    : parent_(parent)
{
}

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
