// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Quillet's printer: the one chosen in Choose Printer, or else the print
// system's default. One printer for everything that prints or says where the
// page lands (Print, Several Labels, the Preview, the alignment page, Line
// Up): the window prints and asks through this object only, which keeps the
// choice (PrinterChoice), hands it to the printer and to the print server's
// seam, and is both of them to whoever it is given to. Where it puts the page
// is lined up: the print server's answer moved by the printer's own offset
// as the user lined it up (PrinterOffsets), so every prediction and the
// alignment page read the same geometry.
//
// When the printer chosen is found gone, the default is Quillet's printer
// again, and is kept so: a print reports it (PrinterGone, nothing printed;
// printMessage() says so), and a question of where the page lands tells
// fellBack() and is answered for the default. changed() comes first, so the
// window shows the default printer's sheet before anything is said.

#include "platform/platform.h"
#include "printing/printer.h"
#include "sheet/printerinfo.h"

#include <QObject>
#include <QString>

namespace quillet {

class QuilletPrinter final : public QObject, public Printer, public PrinterInfo {
    Q_OBJECT
public:
    QuilletPrinter(PrinterChoice& choice, Printer& printer, PrinterInfo& info, PrinterOffsets& offsets);

    // The printer kept from the last run, handed on; changed() is not emitted.
    void load();
    // "name" or "name/instance"; empty for the default.
    const QString& chosen() const { return chosen_; }
    // Makes `printer` Quillet's printer (empty: the default) and keeps it;
    // false when it could not be kept, though it is used for as long as the
    // window runs. changed() follows when it is another printer.
    bool choose(const QString& printer);

    // Choosing, as choose() does.
    void setDestination(const QString& destination) override { choose(destination); }
    PrintOutcome print(const QString& title, const QByteArray& document) override;
    void cancel() override { printer_.cancel(); }
    // Where the print server says the text filter puts the text, moved by
    // the printer's own offset.
    PrinterGeometry geometry() override;
    Destinations destinations() override { return info_.destinations(); }
    OptionsOutcome setPageOffsets(const QString& printer, std::optional<int> left, std::optional<int> top,
                                  std::optional<int> right) override
    {
        return info_.setPageOffsets(printer, left, top, right);
    }

signals:
    // Quillet prints on another printer now, whose tray holds another sheet.
    void changed();
    // The printer `gone` was found gone where the page lands was asked;
    // Quillet prints on the default printer again.
    void fellBack(const QString& gone);

private:
    // Whether `printer`, reported gone, is the one chosen (a choice made
    // while the print server was asked stands); if so, back to the default.
    bool fallBackFrom(const QString& printer);
    PrinterGeometry linedUp(PrinterGeometry answer);

    PrinterChoice& choice_;
    Printer& printer_;
    PrinterInfo& info_;
    PrinterOffsets& offsets_;
    QString chosen_;
};

} // namespace quillet
