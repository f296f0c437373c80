#pragma once

// The window "Line Up the Printer": it moves where the default printer puts
// the page, for this user, by the distance read off the alignment page.
//   PrinterInfo::defaultGeometry() -> the printer and its margins now
//   Right and Down (mm) -> lineUpMargins() -> the new margins, whole points
//     -> lineUpRefusal() (empty, or why not) -> PrinterInfo::setPageOffsets()
//     -> offsetsMessage() for anything but Saved
// It knows nothing of the main window: it is given the print server's seam
// and the message boxes, and says when the offsets changed.

#include "sheet/printergeometry.h"
#include "sheet/printerinfo.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QWidget;

namespace quillet {

class MessageBoxes;

// The page's left and top margins in whole points, as the text filter reads
// the page-left and page-top options.
struct PageMargins {
    int left = 0;
    int top = 0;
    int right = 0; // lowered as far as the print moves right, so a line keeps its cells
    friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

inline constexpr double pointsPerMillimetre = 72.0 / 25.4;

// The margins after moving the print `rightMm` to the right and `downMm` down
// (negative for left and up) from where `geometry` puts it, each rounded to
// the nearest point.
PageMargins lineUpMargins(const PrinterGeometry& geometry, double rightMm, double downMm);

// Why `margins` cannot be set for the printer of `geometry`, worded for the
// user; empty when they can. A margin below 0 is refused, and so is one that
// leaves no room for the bottom-right label: the alignment page, which
// reaches its last cell, must lie wholly on the paper (no line wrapped or cut
// at the right margin, none pushed past the bottom margin onto a second page).
QString lineUpRefusal(const PrinterGeometry& geometry, PageMargins margins);

// The message for what became of saving the offsets; empty when saved.
QString offsetsMessage(const OptionsOutcome& outcome);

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
    const PrinterGeometry& geometry() const { return current; }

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
    void showMove();
    void setBusy(bool busy);
    void fitHeight();

    PrinterInfo& info;
    MessageBoxes& boxes;
    PrinterGeometry current = PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);
    bool asked = false;
    bool busy = false;

    QLabel* printerText = nullptr;
    QLabel* guideText = nullptr;
    QWidget* moveArea = nullptr;
    QDoubleSpinBox* rightBox = nullptr;
    QDoubleSpinBox* downBox = nullptr;
    QLabel* rightInches = nullptr;
    QLabel* downInches = nullptr;
    QLabel* resultText = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

} // namespace quillet
