// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/severalkeeper.h"

#include "windows/severallabels.h"

namespace quillet {

// Holds the Several Labels window while it is open and stands between it and the main window.
// open() makes it from the tray's sheet and the form's label; several_ then decides what the other
// methods do, and without a window they do nothing or give an empty list.
SeveralLabelsKeeper::SeveralLabelsKeeper(QWidget* window, const SheetTray& tray, const JobForm& form)
    : window_(window)
    , tray_(tray)
    , form_(form)
{
}

SeveralLabelsKeeper::~SeveralLabelsKeeper() = default;

void SeveralLabelsKeeper::open()
{
    several_ = new SeveralLabels(tray_.sheet(), form_.chosenLabel(), window_);
    several_->setAttribute(Qt::WA_DeleteOnClose);
    // The Preview, if open, draws every label checked, and the label alone
    // again once the window closes.
    connect(several_, &SeveralLabels::labelsChanged, this, &SeveralLabelsKeeper::labelsChanged);
    connect(several_, &SeveralLabels::printRequested, this, &SeveralLabelsKeeper::printRequested);
    connect(several_, &QDialog::finished, this, [this] {
        // Cleared before the signal, so a listener that calls labels() already gets the empty
        // list.
        several_ = nullptr;
        emit labelsChanged();
    });
    several_->open();
    // The window checked its first boxes in its constructor, before the connections above existed,
    // so listeners are told here.
    emit labelsChanged();
}

bool SeveralLabelsKeeper::isOpen() const { return several_ != nullptr; }

QList<Label> SeveralLabelsKeeper::labels() const { return several_ != nullptr ? several_->labels() : QList<Label>{}; }

void SeveralLabelsKeeper::showSheet()
{
    if (several_ != nullptr) {
        several_->setSheet(tray_.sheet());
    }
}

void SeveralLabelsKeeper::accept()
{
    if (several_ != nullptr) {
        several_->accept();
    }
}

} // namespace quillet
