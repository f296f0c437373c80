#pragma once

// The Preview window: where the chosen label's page lands on the sheet, and
// whether it fits. It knows nothing of the main window; it is given data and
// says what the user asked for:
//   page + position button + printer geometry + used labels
//     -> one layOutOnSheet() per change -> SheetScene
//     -> the "Sheet" drawing, the enlarged label, the "Fit" and "Printer" lines
// Every view draws the same scene, so a drawing and the verdict cannot disagree.

#include "sheet/printergeometry.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sheetlayout.h"
#include "sheet/sheetstate.h"

#include <QStringList>
#include <QWidget>
#include <bitset>
#include <optional>

class QLabel;
class QPushButton;

namespace quillet {

// What a drawing of the sheet shows: the layout as the model returned it, the
// chosen label and the used ones.
struct SheetScene {
    SheetLayout layout;
    Label chosen;
    SheetState used;
    const SheetGeometry* sheet = &diskSheetLetter;
};

// Draws a SheetScene scaled to fit the widget: the whole paper with its nine
// labels, or (Zoom::Label) the chosen label and a margin around it, large
// enough to read every character.
class SheetView final : public QWidget {
    Q_OBJECT
public:
    enum class Zoom { Paper, Label };

    SheetView(Zoom zoom, QWidget* parent);

    void setScene(const SheetScene* scene);

    // Where a point of the paper (in points from its top-left corner) is drawn,
    // in the widget's own pixels.
    QTransform paperToWidget() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF shownArea() const; // of the paper, in points

    Zoom zoom;
    const SheetScene* scene = nullptr;
};

class Preview final : public QWidget {
    Q_OBJECT
public:
    // A tool window of `parent`, titled "Preview". Until a printer geometry is
    // given it says it is waiting for the print server.
    explicit Preview(QWidget* parent);

    // Each redraws the sheet and rewords the lines.
    // The label's page (labelPage's lines) and the label it was made for.
    void setPage(const QStringList& page, Label label);
    // Where the printer puts the page; an unknown geometry says why.
    void setPrinterGeometry(const PrinterGeometry& geometry);
    // The labels already printed on.
    void setUsed(const SheetState& used);

    // What is drawn now.
    const SheetScene& scene() const { return current; }

signals:
    // The user pressed Print: print the label exactly as the main window's
    // Print does.
    void printRequested();

private:
    void redraw();
    // The used labels and the caption, on the layout as it is.
    void showUsed();

    QStringList page;
    std::optional<PrinterGeometry> geometry; // none until the print server has answered
    SheetScene current;

    SheetView* sheetView = nullptr;
    SheetView* labelView = nullptr;
    QLabel* labelCaption = nullptr;
    QLabel* fitText = nullptr;
    QLabel* printerText = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* closeButton = nullptr;
};

} // namespace quillet
