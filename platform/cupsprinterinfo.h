// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/printerinfo.h"

namespace quillet {

// The print server's answers for the sheet, from CUPS.
//
// The destinations are those cupsGetDests2 lists (the server's queues, the
// instances of the options files, the printers on the network the print
// system finds), each with its paper as the geometry below finds it; a
// printer found on the network has none told, since asking it would make a
// queue of the server's for it.
//
// The geometry is of the default destination, or of the one set (found in
// that list: one no longer listed is gone). It is what the text filter will
// use for a label job to it as the user sees it (their lpoptions included; an
// instance, "name/instance", when one is the default), on the paper the job
// asks for (sheet/sheetpaper.h: the user's own media or PageSize when the
// printer has that paper, its borderless variant included; else the sheet's
// Letter when the printer takes it; else the printer's own default media as
// the server reports it), with its margins and its name in the server's
// media table; then the destination's options (page-left, page-top, cpi,
// lpi, wrap ...) on top. A queue without a driver, which the scheduler calls
// a "Local Raw Printer", passes the text to the printer as it is, so nothing
// is told of where it lands.
//
// The page offsets are the user's page-left, page-top and page-right options
// for the destination, written by our own writer (platform/optionsfile.h)
// into the user's lpoptions file: only the destination's lines change, and
// the new file replaces the old one whole or not at all. The outcome names
// the file and carries the system's own words; the sheet's model words it.
//
// Before any call that looks a destination up, the options files libcups
// reads are looked at: one that is not a file is told, and nothing is asked.
// Each call talks to the server on one connection whose every request gives
// up after the timeout, on a thread of its own while the caller's events go
// on; the caller waits no longer than the timeout, nor once the program is
// told to quit.
class CupsPrinterInfo final : public PrinterInfo {
public:
    explicit CupsPrinterInfo(int timeoutMs = 3000);
    void setDestination(const QString& destination) override { destination_ = destination; }
    PrinterGeometry geometry() override;
    Destinations destinations() override;
    OptionsOutcome setPageOffsets(const QString& printer, std::optional<int> left, std::optional<int> top,
                                  std::optional<int> right) override;

private:
    int timeoutMs_;
    QString destination_; // empty: the default
};

} // namespace quillet
