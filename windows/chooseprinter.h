// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window "Choose Printer": the printers the print server offers, each
// with its paper and whether it is lined up, Quillet's printer picked. It
// shows the model of sheet/destinations.h and wires its controls:
//   PrinterInfo::destinations() (asked once the window shows, the window
//     live meanwhile) + PrinterOffsets -> destinationLine() for each row,
//     destinationsText() above them
//   Use This Printer: choiceFor() the row picked -> chosen()
//   Use the Default Printer: chosen("")
// It knows nothing of the main window and never changes the print system's
// default: it says which printer was chosen, and the main window keeps it.

#include "sheet/printerinfo.h"
#include "views/serverdialog.h"

#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace quillet {

class PrinterOffsets;

class ChoosePrinter final : public ServerDialog {
    Q_OBJECT
public:
    // Titled "Choose Printer"; `chosen` is Quillet's printer now ("name" or
    // "name/instance"; empty: the default).
    ChoosePrinter(PrinterInfo& info, PrinterOffsets& offsets, const QString& chosen, QWidget* parent);

signals:
    // The user chose `printer` (empty: the default) and the window closed.
    void chosen(const QString& printer);

private:
    // Asks the print server and lists what it offers.
    void refresh() override;
    void useChosen();
    void useDefault();
    void enableControls(bool enabled) override;

    PrinterInfo& info_;
    PrinterOffsets& offsets_;
    QString chosen_;
    Destinations listed_;

    // Object names are these names without the underscore; tests find them so.
    QLabel* stateText_ = nullptr;
    QListWidget* printerList_ = nullptr;
    QPushButton* useButton_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace quillet
