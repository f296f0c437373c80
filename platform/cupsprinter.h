// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/printer.h"

#include <atomic>
#include <memory>

namespace quillet {

// The default CUPS destination, or the one set, one plain-text job per
// document.
//
// In this order: look at the options files libcups will read (one that is not
// a file is told, and nothing is asked); then, on one connection to the print
// server, reach the server (so that "no server running" is told apart from
// "no default printer", which the server reports alike), ask for the default
// destination as the user sees it (their lpoptions included), or find the one
// set among those the server lists (not there: it is gone), create the job
// with the destination's own options and, when the printer takes it and the
// user names no paper of their own, the sheet's paper as its media
// (jobPaper(), the rule the geometry follows too), send the document as text
// and close it. A job created but not completed is cancelled, so a failure
// never leaves a half-made job queued.
//
// The calls run on a thread of their own while the caller's event loop goes
// on, so the window repaints and answers; every request gives up after the
// timeout, and the caller waits no longer than that whatever libcups does, so
// a server that takes the connection and never answers is told as such. The
// server is the one CUPS_SERVER or the client configuration names, a socket
// path included.
class CupsPrinter final : public Printer {
public:
    explicit CupsPrinter(int timeoutMs = 5000);
    void setDestination(const QString& destination) override { destination_ = destination; }
    PrintOutcome print(const QString& title, const QByteArray& document) override;
    void cancel() override;

private:
    int timeoutMs_;
    QString destination_;                          // empty: the default
    std::shared_ptr<std::atomic<bool>> cancelled_; // of the print under way, which may outlive the call
};

} // namespace quillet
