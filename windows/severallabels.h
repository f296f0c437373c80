// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window "Several Labels": the label's text on several labels of the
// sheet in one pass. The nine labels are check boxes named as the position
// buttons are ("Top left", "Top left, used"); Copies checks that many free
// ones from the label chosen on (labelsFor()), and any box may be changed
// after. It knows nothing of the main window: it says which labels are
// checked, and when Print was pressed; the main window asks, prints and
// marks them used.
//   SheetState + the chosen Label + Copies -> labelsFor() -> the boxes checked
//   the boxes checked -> labelsChanged() (the Preview draws them)
//   Print -> printRequested() -> severalQuestion(), mergedPage() (printing/)

#include "printing/labelpage.h"
#include "sheet/labels.h"
#include "sheet/sheetstate.h"

#include <QDialog>
#include <QList>
#include <array>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace quillet {

// The labels `copies` asks for: `chosen` when it is free, then the free ones
// after it in reading order (round from the bottom right to the top left), as
// many as there are up to `copies`; in reading order.
QList<Label> labelsFor(const SheetState& sheet, Label chosen, int copies);

// "You are about to print on 3 labels: TOP LEFT, TOP CENTER, TOP RIGHT".
QString severalQuestion(const QList<Label>& labels);

// Where each label's text starts on the page.
QList<LabelPlace> placesOf(const QList<Label>& labels);

class SeveralLabels final : public QDialog {
    Q_OBJECT
public:
    // Titled "Several Labels", Copies at 1: `chosen` checked when free.
    SeveralLabels(const SheetState& sheet, Label chosen, QWidget* parent);

    // The labels checked, in reading order.
    QList<Label> labels() const;
    // Which labels are used changes the boxes' names, not which are checked.
    void setSheet(const SheetState& sheet);

signals:
    void labelsChanged(const QList<Label>& labels);
    void printRequested(const QList<Label>& labels);

private:
    // Checks what Copies asks for, then says so once.
    void checkCopies();
    void showChecked();

    SheetState sheet_;
    Label chosen_;

    // Object names: "label_<reading order index>", "copies", "printButton",
    // "closeButton".
    std::array<QCheckBox*, Label::count> boxes_{};
    QSpinBox* copies_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace quillet
