// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/serverdialog.h"

namespace quillet {

// Defers the first refresh() to the event loop and refuses to close while busy_ is set.
ServerDialog::ServerDialog(QWidget* parent)
    : QDialog(parent)
{
}

void ServerDialog::reject()
{
    if (!busy_) {
        QDialog::reject();
    }
}

void ServerDialog::setBusy(bool busy)
{
    busy_ = busy;
    enableControls(!busy);
}

void ServerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set before the call is queued, so hiding and showing again queues no second one.
    if (!asked_) {
        asked_ = true;
        QMetaObject::invokeMethod(this, &ServerDialog::refresh, Qt::QueuedConnection);
    }
}

} // namespace quillet
