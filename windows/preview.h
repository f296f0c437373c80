// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Preview window: where the chosen label's page lands on the sheet, and
// whether it fits. It knows nothing of the main window; it is given data and
// says what the user asked for:
//   page (and its job's notes) + the chosen Label + printer geometry + used labels
//     -> sheetScene() once per change (sheet/sheetscene.h) -> SheetScene
//     -> the "Sheet" drawing, the enlarged label, the "Fit" and "Printer" lines
// The widgets only show the scene: what is laid out, what a view shows and
// every word come from the sheet's model.

#include "sheet/printergeometry.h"
#include "sheet/sheetscene.h"
#include "sheet/sheetstate.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace quillet {

class SheetView;

class Preview final : public QWidget {
    Q_OBJECT
public:
    // A tool window of `parent`, titled "Preview". Until a printer geometry is
    // given it says it is waiting for the print server.
    explicit Preview(QWidget* parent);

    // The label's page (labelPage's lines) with the label it was made for
    // and what its job tells beyond the lines (chosenPage()); for several
    // labels printed in one pass, each with its own page, the first the one
    // enlarged (chosenPages()).
    void setPages(const QList<ChosenPage>& pages);
    // Where the printer puts the page; an unknown geometry says why.
    void setPrinterGeometry(const PrinterGeometry& geometry);
    // The labels already printed on: redrawn and recaptioned, not laid out again.
    void setUsed(const SheetState& used);

    // What is drawn now.
    const SheetScene& scene() const { return scene_; }

signals:
    // The user pressed Print: print the label exactly as the main window's
    // Print does, on the printer the Preview shows. The main window asks
    // the print server again first, and when Quillet's printer (or where
    // it puts the page) changed meanwhile, gives it to setPrinterGeometry()
    // and prints nothing until Print is pressed again.
    void printRequested();

private:
    // Only a new printer geometry changes the Printer line; the job and
    // the used labels, given at every keystroke, leave it as it is.
    enum class PrinterLine { Keep, Update };
    // Shows a new scene: its lines, and what changed of the drawing.
    void showScene(SheetScene scene, PrinterLine printerLine);

    QList<ChosenPage> pages_;
    // Each label's lines as last laid out: a keystroke lays out the line it changed.
    LineCache lines_;
    SheetScene scene_;

    SheetView* sheetView_ = nullptr;
    SheetView* labelView_ = nullptr;
    QLabel* labelCaption_ = nullptr;
    QLabel* fitText_ = nullptr;
    QLabel* printerText_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace quillet
