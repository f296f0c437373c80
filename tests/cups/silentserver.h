#pragma once

// A print server that never answers, for the calls that must give up on one:
// a socket on the loopback that listens, so the kernel takes connections,
// and that nobody reads.

#include <QByteArray>

namespace quillet::testing {

struct SilentServer {
    int listener = -1;  // the socket, to be closed by the test; -1 when none could be made
    QByteArray address; // as CUPS_SERVER takes it: "127.0.0.1:port"
};

SilentServer listenSilently();

} // namespace quillet::testing
