#pragma once

#include "printer.h"

namespace quillet {

// The default CUPS destination, one plain-text job per document.
//
// In this order: reach the print server (so that "no server running" is told
// apart from "no default printer", which the server reports alike), ask for
// the default destination as the user sees it (their lpoptions included),
// then create the job with the destination's own options and none added,
// send the document as text and close it. A job created but not completed is
// cancelled, so a failure never leaves a half-made job queued.
//
// Everything goes through CUPS_HTTP_DEFAULT, which follows CUPS_SERVER, a
// socket path included.
class CupsPrinter final : public Printer {
public:
    PrintOutcome print(const QString& title, const QByteArray& document) override;
};

} // namespace quillet
