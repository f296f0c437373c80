#pragma once

// libcups as the CUPS adapters (cupsprinter.cpp, cupsprinterinfo.cpp) use
// it: loaded on first use, every call on one connection whose requests give
// up after a timeout, and the whole talk with the server on a thread of its
// own while the caller's events go on.

#include <QString>
#include <cups/cups.h>
#include <functional>
#include <memory>

namespace quillet {

// libcups is loaded on first use, not at start-up: it brings some twenty
// more libraries (TLS, Kerberos, service discovery) that a window which has
// not printed yet needs none of. The declarations come from its header, so a
// call through this table is checked like a direct one.
struct CupsApi {
    decltype(&::cupsServer) server = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::httpSetTimeout) setTimeout = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsGetDests2) getDests = nullptr;
    decltype(&::cupsGetDest) getDest = nullptr;
    decltype(&::cupsSetDests2) setDests = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsRemoveOption) removeOption = nullptr;
    decltype(&::cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&::cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&::cupsGetDestMediaDefault) getDestMediaDefault = nullptr;
    decltype(&::cupsGetDestMediaByName) getDestMediaByName = nullptr;
    decltype(&::pwgMediaForPPD) mediaForPpd = nullptr;
    decltype(&::pwgMediaForLegacy) mediaForLegacy = nullptr;
    decltype(&::pwgMediaForPWG) mediaForPwg = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;
    decltype(&::cupsCancelJob2) cancelJob = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::ippErrorString) errorString = nullptr;
    QString loadError; // empty when every function was found
};

// The table, loaded on the first call and kept for the rest of the run.
const CupsApi& cups();

struct CupsDestFree {
    void operator()(cups_dest_t* dest) const { cups().freeDests(1, dest); }
};
using CupsDest = std::unique_ptr<cups_dest_t, CupsDestFree>;

struct CupsHttpClose {
    void operator()(http_t* http) const { cups().close(http); }
};
using CupsHttp = std::unique_ptr<http_t, CupsHttpClose>;

// The print system's words for the last failure of this thread.
QString cupsReason();

// Set by the connection's timeout callback: the server took the connection
// and then let a request wait past the timeout, which is then given up.
struct CupsSilence {
    bool timedOut = false;
};

// The server that CUPS_SERVER or the client configuration names: a socket
// path as it is, a host with its port.
QString cupsServerName();

// Connects to that server; every request on the connection gives up after
// `timeoutMs` and sets `silence`, which must outlive the connection. Null,
// with cupsReason() saying why, when nothing answers.
CupsHttp cupsConnect(int timeoutMs, CupsSilence& silence);

// Runs `work` on a thread of its own while the caller's event loop goes on,
// so the window repaints and answers, and returns once the work is done.
// libcups keeps its state (the last error among it) per thread, so all of one
// talk with the server belongs in one `work`. When the loop ends before the
// work does (the program is told to quit), `leftEarly` is called on the
// caller's thread and the work is still waited for.
void runWhileEventsGoOn(const std::function<void()>& work, const std::function<void()>& leftEarly = {});

// How a call run off the caller's thread ended.
enum class OffThread {
    Done,         // the work ended
    PastDeadline, // it did not end by the deadline, and was left to end on its own
    LeftEarly,    // the program was told to quit, and the work did not end soon after
};

// Runs `work` on a thread of its own while the caller's event loop goes on,
// and returns when the work ends, when `deadlineMs` have passed, or when the
// program is told to quit (then `stop` is called on the caller's thread and
// the work is given a moment more to end). A print-server call can hang where
// no timeout of libcups reaches (a file it reads that never ends), so the
// caller never waits on it past the deadline: a work that has not ended is
// left running, and must therefore own everything it touches (capture by
// value, results through a shared pointer).
OffThread runOffThread(std::function<void()> work, int deadlineMs, const std::function<void()>& stop = {});

} // namespace quillet
