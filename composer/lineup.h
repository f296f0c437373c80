#pragma once

// The window "Line Up the Printer": it moves where the default printer puts
// the page, for this user, by the distance read off the alignment page. It
// shows the sheet's line-up model (sheet/lineupplan.h) and wires its controls:
//   PrinterInfo::defaultGeometry() -> printerLine() and lineUpGuide()
//   Right and Down (mm) -> lineUpMargins() -> newMarginsSentence()
//   Save: lineUpRefusal() (empty, or why not) -> PrinterInfo::setPageOffsets()
//   Reset: PrinterInfo::setPageOffsets() with none, then asks again
//     -> offsetsMessage() for anything but Saved, else offsetsChanged()
// It knows nothing of the main window: it is given the print server's seam
// and the message boxes, and says when the offsets changed.

#include "sheet/lineupplan.h"
#include "sheet/printergeometry.h"
#include "sheet/printerinfo.h"

#include <QDialog>
#include <optional>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QWidget;

namespace quillet {

class MessageBoxes;

class LineUp final : public QDialog {
    Q_OBJECT
public:
    // Titled "Line Up the Printer". It asks the print server where the
    // default printer puts the page once it is first shown, the window live
    // meanwhile.
    LineUp(PrinterInfo& info, MessageBoxes& boxes, QWidget* parent);

    // Asks the print server again and shows its answer.
    void refresh();

    // The printer's geometry as last read; unknown (ServerNotAnswering) until
    // the print server has answered.
    const PrinterGeometry& geometry() const { return current_; }

    // Closes, changing nothing; not while the print server is being asked.
    void reject() override;

signals:
    // The user's page offsets for the printer were saved or reset: whatever
    // shows where the page lands should ask again.
    void offsetsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();
    void reset();
    bool changeOffsets(std::optional<PageMargins> margins);
    void showMove();
    void setBusy(bool busy);
    void fitHeight();

    PrinterInfo& info_;
    MessageBoxes& boxes_;
    PrinterGeometry current_ = PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);
    bool asked_ = false;
    bool busy_ = false;

    // Object names are these names without the underscore; tests find them so.
    QLabel* printerText_ = nullptr;
    QLabel* guideText_ = nullptr;
    QWidget* moveArea_ = nullptr;
    QDoubleSpinBox* rightBox_ = nullptr;
    QDoubleSpinBox* downBox_ = nullptr;
    QLabel* rightInches_ = nullptr;
    QLabel* downInches_ = nullptr;
    QLabel* resultText_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace quillet
