// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window "Line Up the Printer": from where the user measured a mark of
// the printed alignment page, it lines Quillet's printer up with the
// sheet, for this user. It shows the sheet's line-up model
// (sheet/lineupplan.h) and wires its controls:
//   PrinterInfo::geometry() (QuilletPrinter's: the offset in force included)
//     -> printerLine(), lineUpGuide(), and each label's
//     markFromCorner() beside the boxes ("expected 4.4 mm")
//   Label measured + the two boxes -> readDistance() -> planLineUp()
//     -> planSentence() (with the labels it cannot line up and why, and each
//        margin set where the printer cannot print), or distanceProblem() / planRefusal()
//   Save: the offset into PrinterOffsets, then the margins through
//     PrinterInfo::setPageOffsets(); both or neither
//   Reset: both removed, then asks again
//     -> offsetNotKeptMessage() or offsetsMessage() for a fault, else offsetsChanged()
// It knows nothing of the main window: it is given the print server's seam,
// the offsets kept and the message boxes, and says when the offsets changed.

#include "sheet/lineupplan.h"
#include "sheet/printergeometry.h"
#include "sheet/printerinfo.h"
#include "views/serverdialog.h"

#include <QLocale>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quillet {

class MessageBoxes;
class PrinterOffsets;

class LineUp final : public ServerDialog {
    Q_OBJECT
public:
    // Titled "Line Up the Printer". It asks the print server where
    // Quillet's printer puts the page once it is first shown, the window
    // live meanwhile.
    LineUp(PrinterInfo& info, PrinterOffsets& offsets, MessageBoxes& boxes, QWidget* parent);

    // Asks the print server again and shows its answer.
    void refresh() override;

    // The printer's geometry as last read, its offset in force included;
    // unknown (ServerNotAnswering) until the print server has answered.
    const PrinterGeometry& geometry() const { return current_; }

signals:
    // The printer's offset and the user's page offsets for it were saved or
    // reset: whatever shows where the page lands should ask again.
    void offsetsChanged();

private:
    Label measuredLabel() const;
    // The measurement as typed; none, with what is wrong, when a box holds
    // no usable distance.
    std::optional<Measurement> measurement(QString& problem) const;
    void showExpected();
    // What Save does, or why it cannot, for what is typed now.
    QString planText() const;
    void showPlan();
    void save();
    void reset();
    bool apply(const std::optional<LineUpPlan>& plan);
    void enableControls(bool enabled) override;
    void fitHeight();

    PrinterInfo& info_;
    PrinterOffsets& offsets_;
    MessageBoxes& boxes_;
    const QLocale locale_; // the user's, for every number typed and shown
    PrinterGeometry current_ = PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);

    // Object names are these names without the underscore; tests find them so.
    QLabel* printerText_ = nullptr;
    QLabel* guideText_ = nullptr;
    QWidget* measureArea_ = nullptr;
    QComboBox* labelMeasured_ = nullptr;
    QLineEdit* markRight_ = nullptr;
    QLineEdit* markBelow_ = nullptr;
    QLabel* rightExpected_ = nullptr;
    QLabel* belowExpected_ = nullptr;
    QLabel* resultText_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace quillet
