// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A print server that never answers, for the calls that must give up on one:
// a socket on the loopback that listens, so the kernel takes connections,
// and that nobody reads.

#include <QByteArray>
#include <QDeadlineTimer>
#include <functional>

namespace quillet::testing {

// A silent server that this process's CUPS clients are pointed at while it
// lives (CUPS_SERVER, which libcups reads for each new thread); after it, the
// server named before is named again and the socket closed, so that a call
// still waiting on it ends.
class SilentServerInUse {
public:
    SilentServerInUse();
    ~SilentServerInUse();
    SilentServerInUse(const SilentServerInUse&) = delete;
    SilentServerInUse& operator=(const SilentServerInUse&) = delete;

    bool listening() const { return listener_ >= 0; }
    // Takes the first connection waiting, reads what it sends and waits until
    // the client closes it: true then, false when `deadline` passes first.
    // Answered nothing all along, the client only closes once it gives up.
    bool waitUntilClientLetsGo(QDeadlineTimer deadline) const;
    QByteArray address() const { return address_; } // as CUPS_SERVER takes it: "127.0.0.1:port"

private:
    int listener_ = -1;
    QByteArray address_;
    QByteArray before_;
};

// Runs `call` in the application's own event loop, as a window's handler
// runs, and tells the application to quit `quitAfterMs` later, as closing
// the last window does: the milliseconds from the quit to the call's return,
// -1 when it returned before the quit.
qint64 msFromQuitToReturn(const std::function<void()>& call, int quitAfterMs = 300);

} // namespace quillet::testing
