// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cups/silentserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet::testing {

// Sets up the listener in one chain that stops at the first failing call. On failure CUPS_SERVER
// stays as it was and listening() is false.
SilentServerInUse::SilentServerInUse()
    : before_(qgetenv("CUPS_SERVER"))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so bind takes a free one. getsockname then writes that port
    // back into the same structure, and only after it can the address be named.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(listener_, 4) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) {
            ::close(listener_);
        }
        listener_ = -1;
        return;
    }
    address_ = "127.0.0.1:" + QByteArray::number(ntohs(address.sin_port));
    qputenv("CUPS_SERVER", address_);
}

SilentServerInUse::~SilentServerInUse()
{
    // Only a listener that came up has changed the variable, so only then is there anything to
    // undo.
    if (listener_ >= 0) {
        qputenv("CUPS_SERVER", before_);
        ::close(listener_);
    }
}

bool SilentServerInUse::waitUntilClientLetsGo(QDeadlineTimer deadline) const
{
    const auto readable = [&deadline](int fd) {
        // A deadline already passed gives 0, so poll looks once without blocking.
        pollfd wanted{fd, POLLIN, 0};
        return ::poll(&wanted, 1, static_cast<int>(std::max<qint64>(0, deadline.remainingTime()))) == 1;
    };
    if (listener_ < 0 || !readable(listener_)) {
        return false;
    }
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
        return false;
    }
    bool closed = false;
    char request[4096];
    while (!closed && readable(client)) {
        // A read of 0 is the client's end of stream and a negative one an error. Both end the wait
        // as closed, while a positive count is request data to drop.
        closed = ::read(client, request, sizeof request) <= 0;
    }
    ::close(client);
    return closed;
}

qint64 msFromQuitToReturn(const std::function<void()>& call, int quitAfterMs)
{
    QElapsedTimer sinceQuit;
    qint64 returnedAfter = -1;
    // Declared after the values the timers refer to, so it is destroyed first and takes any timer
    // still pending with it.
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        call();
        if (sinceQuit.isValid()) {
            returnedAfter = sinceQuit.elapsed();
        }
    });
    // This fires during the call only if the call runs an event loop itself. With a quit at 300 ms
    // and a return at 450 ms the result is 150.
    QTimer::singleShot(quitAfterMs, &context, [&] {
        sinceQuit.start();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return returnedAfter;
}

} // namespace quillet::testing
