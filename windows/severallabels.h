// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window "Several Labels": the label's text on several labels of the
// sheet in one pass. The nine labels are check boxes named as the position
// buttons are ("Top left", "Top left, used"); Copies checks that many free
// ones from the label chosen on (SheetState::freeLabelsFrom()), and any box
// may be changed after. It knows nothing of the main window: it says which
// labels are checked, and when Print was pressed; the main window asks, and
// the session's PrintFlow prints and marks them used.
//   SheetState + the chosen Label + Copies -> freeLabelsFrom() -> the boxes checked
//   the boxes checked -> labelsChanged() (the Preview draws them)
//   Print -> printRequested() -> severalQuestion(), PrintFlow::print()

#include "sheet/labels.h"
#include "sheet/sheetstate.h"

#include <QDialog>
#include <QList>
#include <array>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace quillet {

// "You are about to print on 3 labels: TOP LEFT, TOP CENTER, TOP RIGHT".
QString severalQuestion(const QList<Label>& labels);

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
