// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/chooseprinter.h"

#include "platform/platform.h"
#include "sheet/destinations.h"
#include "views/formcontrols.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

// Fills a list from the print server's answer and reports the user's pick through chosen(). The
// constructor builds the controls and leaves them off; refresh(), queued by the base class at the
// first show, keeps the answer in listed_ and writes one row for each destination in the same
// order. A row number is therefore also an index into listed_.list, which useChosen() relies on.
// Both ways of choosing close the window first and emit afterwards.
ChoosePrinter::ChoosePrinter(PrinterInfo& info, PrinterOffsets& offsets, const QString& chosen, QWidget* parent)
    : ServerDialog(parent)
    , info_(info)
    , offsets_(offsets)
    , chosen_(chosen)
{
    setObjectName(QStringLiteral("ChoosePrinter"));
    setWindowTitle(QStringLiteral("Choose Printer"));

    stateText_ = new QLabel(this);
    stateText_->setObjectName(QStringLiteral("stateText"));
    stateText_->setTextFormat(Qt::PlainText);
    stateText_->setWordWrap(true);
    stateText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* caption = new QLabel(QStringLiteral("&Printers:"), this);
    printerList_ = new QListWidget(this);
    printerList_->setObjectName(QStringLiteral("printerList"));
    caption->setBuddy(printerList_);
    printerList_->setAccessibleName(QStringLiteral("Printers"));

    useButton_ =
        makeDialogButton(this, QStringLiteral("useButton"), QStringLiteral("&Use This Printer"), DialogButton::Default);
    defaultButton_ =
        makeDialogButton(this, QStringLiteral("defaultButton"), QStringLiteral("Use the &Default Printer"));
    cancelButton_ = makeDialogButton(this, QStringLiteral("cancelButton"), QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stateText_);
    layout->addWidget(caption);
    layout->addWidget(printerList_, 1);
    layout->addLayout(buttonRow({defaultButton_}, {useButton_, cancelButton_}));

    connect(useButton_, &QPushButton::clicked, this, &ChoosePrinter::useChosen);
    connect(defaultButton_, &QPushButton::clicked, this, &ChoosePrinter::useDefault);
    connect(cancelButton_, &QPushButton::clicked, this, &ChoosePrinter::reject);
    connect(printerList_, &QListWidget::itemDoubleClicked, this, &ChoosePrinter::useChosen);
    // Row -1 means no row is current. When refresh() sets the row, busy() still holds and the
    // button stays off; setBusy(false) then enables it by the row it finds.
    connect(printerList_, &QListWidget::currentRowChanged, this,
            [this](int row) { useButton_->setEnabled(!busy() && row >= 0); });

    stateText_->setText(QStringLiteral("Asking the print server…"));
    // Comes after the controls are made, since enableControls() uses them; from here reject() does
    // nothing until refresh() ends.
    setBusy(true);
    setMinimumWidth(460);
}

void ChoosePrinter::refresh()
{
    setBusy(true);
    listed_ = info_.destinations();
    // Nothing may be picked from the list while it is being filled: the
    // rows are written, then the current one chosen.
    printerList_->clear();
    for (const Destination& destination : std::as_const(listed_.list)) {
        const bool linedUp = !offsets_.offset(destination.name).isNull();
        printerList_->addItem(destinationLine(destination, linedUp));
    }
    stateText_->setText(destinationsText(listed_, chosen_));
    const std::optional<qsizetype> row = rowOfChosen(listed_, chosen_);
    // With no match, -1 leaves no row current, so Use This Printer stays off until the user picks
    // one.
    printerList_->setCurrentRow(row ? static_cast<int>(*row) : -1);
    // Must come before the focus is set: a disabled widget does not take it.
    setBusy(false);
    // Focus in the list makes its first row current: none is picked for the
    // user when Quillet's printer is not listed.
    if (row) {
        printerList_->setFocus();
    } else {
        defaultButton_->setFocus();
    }
}

void ChoosePrinter::enableControls(bool enabled)
{
    printerList_->setEnabled(enabled);
    useButton_->setEnabled(enabled && printerList_->currentRow() >= 0);
    defaultButton_->setEnabled(enabled);
    cancelButton_->setEnabled(enabled);
}

void ChoosePrinter::useChosen()
{
    const int row = printerList_->currentRow();
    // A double click arrives here without passing through the button, so the conditions that
    // enable the button are tested again, along with the upper bound for at().
    if (busy() || row < 0 || row >= listed_.list.size()) {
        return;
    }
    accept();
    emit chosen(choiceFor(listed_.list.at(row)));
}

void ChoosePrinter::useDefault()
{
    if (busy()) {
        return;
    }
    accept();
    emit chosen(QString());
}

} // namespace quillet
