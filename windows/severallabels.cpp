// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/severallabels.h"

#include "views/formcontrols.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

namespace quillet {

namespace {

// Lets the user choose the labels for one print, by a number of copies or by single boxes. A
// change of copies goes through checkCopies(), which sets every box; a click on a box goes
// straight to showChecked(). Both end there, where the Print button is updated and the checked
// labels are sent out. The boxes themselves are the only record of the choice, and labels() reads
// them anew each time.
QString boxName(Label label, const SheetState& sheet)
{
    return sheet.isUsed(label) ? label.spokenName() + QStringLiteral(", used") : label.spokenName();
}

} // namespace

// Builds the text from the number and the names: one label gives "1 label", three give "3 labels",
// followed by a colon and the names with commas between them.
QString severalQuestion(const QList<Label>& labels)
{
    QStringList names;
    for (const Label label : labels) {
        names += label.questionName();
    }
    const QString count =
        labels.size() == 1 ? QStringLiteral("1 label") : QStringLiteral("%1 labels").arg(labels.size());
    return QStringLiteral("You are about to print on ") + count + QStringLiteral(": ")
           + names.join(QStringLiteral(", "));
}

SeveralLabels::SeveralLabels(const SheetState& sheet, Label chosen, QWidget* parent)
    : QDialog(parent)
    , sheet_(sheet)
    , chosen_(chosen)
{
    setObjectName(QStringLiteral("SeveralLabels"));
    setWindowTitle(QStringLiteral("Several Labels"));

    auto* copiesCaption = new QLabel(QStringLiteral("&Copies:"), this);
    copies_ = new QSpinBox(this);
    copies_->setObjectName(QStringLiteral("copies"));
    copies_->setAccessibleName(QStringLiteral("Copies"));
    // There can be no more copies than labels on one sheet, and never fewer than one.
    copies_->setRange(1, Label::count);
    copiesCaption->setBuddy(copies_);

    // The boxes lie as the labels do on the sheet, and are read in its order.
    auto* sheetGrid = new QGridLayout;
    for (const Label label : Label::all()) {
        auto* box = new QCheckBox(boxName(label, sheet_), this);
        box->setObjectName(QStringLiteral("label_%1").arg(label.index()));
        box->setAccessibleName(box->text());
        sheetGrid->addWidget(box, label.row(), label.column());
        // Stored by the label's index, which is how labels(), setSheet() and checkCopies() find
        // the box again.
        boxes_.at(static_cast<std::size_t>(label.index())) = box;
        connect(box, &QCheckBox::toggled, this, &SeveralLabels::showChecked);
    }

    printButton_ =
        makeDialogButton(this, QStringLiteral("printButton"), QStringLiteral("&Print"), DialogButton::Default);
    closeButton_ = makeDialogButton(this, QStringLiteral("closeButton"), QStringLiteral("Close"));

    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(copiesCaption);
    copiesRow->addWidget(copies_);
    copiesRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(copiesRow);
    layout->addLayout(sheetGrid);
    layout->addLayout(buttonRow({}, {printButton_, closeButton_}));

    connect(copies_, &QSpinBox::valueChanged, this, &SeveralLabels::checkCopies);
    // Print only sends the labels out. The window stays open until accept() is called from outside
    // or the user closes it.
    connect(printButton_, &QPushButton::clicked, this, [this] { emit printRequested(labels()); });
    connect(closeButton_, &QPushButton::clicked, this, &SeveralLabels::reject);
    // The spin box sends no valueChanged for the value it starts with, so the first boxes are
    // checked by this call.
    checkCopies();
}

// Gives the labels in the order of Label::all(), whatever order the boxes were clicked in.
QList<Label> SeveralLabels::labels() const
{
    QList<Label> checked;
    for (const Label label : Label::all()) {
        if (boxes_.at(static_cast<std::size_t>(label.index()))->isChecked()) {
            checked += label;
        }
    }
    return checked;
}

// Renames the boxes for the new sheet but leaves their checks alone and sends no signal. The new
// state affects which labels are picked only when the copies next change.
void SeveralLabels::setSheet(const SheetState& sheet)
{
    sheet_ = sheet;
    for (const Label label : Label::all()) {
        QCheckBox* box = boxes_.at(static_cast<std::size_t>(label.index()));
        box->setText(boxName(label, sheet_));
        box->setAccessibleName(box->text());
    }
}

// Sets every box from the number of copies, so boxes the user checked or cleared by hand are
// overwritten.
void SeveralLabels::checkCopies()
{
    // Block, check, show: the boxes are set with their signals blocked, and
    // what is checked is told once.
    const QList<Label> wanted = sheet_.freeLabelsFrom(chosen_, copies_->value());
    for (const Label label : Label::all()) {
        QCheckBox* box = boxes_.at(static_cast<std::size_t>(label.index()));
        // Lasts for one pass of the loop. Without it each box that changes would call
        // showChecked() and send out a half-finished choice.
        const QSignalBlocker block(box);
        box->setChecked(wanted.contains(label));
    }
    showChecked();
}

// Also runs when the user clicks a box; the copies field is not adjusted then and may differ from
// the number checked.
void SeveralLabels::showChecked()
{
    const QList<Label> checked = labels();
    printButton_->setEnabled(!checked.isEmpty());
    emit labelsChanged(checked);
}

} // namespace quillet
