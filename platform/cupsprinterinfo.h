#pragma once

#include "sheet/printerinfo.h"

namespace quillet {

// The print server's answers for the sheet, from CUPS.
//
// The default printer's geometry is what the text filter will use for a label
// job to the default destination as the user sees it (their lpoptions
// included): the media the user's `media` option names if the printer has it,
// else the printer's default media, with its margins; then the destination's
// options (page-left, page-top, cpi, lpi, wrap ...) on top. A queue without a
// driver, which the scheduler calls a "Local Raw Printer", passes the text to
// the printer as it is, so nothing is told of where it lands.
//
// The page offsets are the user's page-left, page-top and page-right options
// for the printer, written to the user's lpoptions file through libcups as the
// lpoptions command writes it, every other option of every printer kept.
// libcups truncates that file and writes it in place, checking no write, so a
// file that could not be opened is left as it was, and a file that comes out
// short (a full disk) is found by reading the options back and put back as it
// was. The outcome names the file and carries the system's own words; the
// sheet's model words it.
//
// Each call talks to the server on one connection whose every request gives
// up after the timeout, on a thread of its own while the caller's events go
// on.
class CupsPrinterInfo final : public PrinterInfo {
public:
    explicit CupsPrinterInfo(int timeoutMs = 3000);
    PrinterGeometry defaultGeometry() override;
    OptionsOutcome setPageOffsets(const QString& printer, std::optional<int> left, std::optional<int> top,
                                  std::optional<int> right) override;

private:
    int timeoutMs_;
};

} // namespace quillet
