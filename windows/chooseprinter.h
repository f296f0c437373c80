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

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace quillet {

class PrinterOffsets;

class ChoosePrinter final : public QDialog {
    Q_OBJECT
public:
    // Titled "Choose Printer"; `chosen` is Quillet's printer now ("name" or
    // "name/instance"; empty: the default).
    ChoosePrinter(PrinterInfo& info, PrinterOffsets& offsets, const QString& chosen, QWidget* parent);

    // Closes, choosing nothing; not while the print server is being asked.
    void reject() override;

signals:
    // The user chose `printer` (empty: the default) and the window closed.
    void chosen(const QString& printer);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Asks the print server and lists what it offers.
    void refresh();
    void useChosen();
    void useDefault();
    void setBusy(bool busy);

    PrinterInfo& info_;
    PrinterOffsets& offsets_;
    QString chosen_;
    Destinations listed_;
    bool asked_ = false;
    bool busy_ = false;

    // Object names are these names without the underscore; tests find them so.
    QLabel* stateText_ = nullptr;
    QListWidget* printerList_ = nullptr;
    QPushButton* useButton_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace quillet
