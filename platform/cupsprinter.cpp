#include "cupsprinter.h"

#include <QEventLoop>
#include <QLibrary>
#include <cstdlib>
#include <cups/cups.h>
#include <memory>
#include <thread>

namespace quillet {

namespace {

// libcups is loaded on the first print, not at start-up: it brings some twenty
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
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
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

template <typename Function>
void resolve(QLibrary& library, const char* name, Function& function, QString& error)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (function == nullptr && error.isEmpty()) {
        error = library.errorString();
    }
}

const CupsApi& cups()
{
    static const CupsApi api = [] {
        CupsApi loaded;
        // Kept loaded for the rest of the run: QLibrary unloads only when told to.
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load()) {
            loaded.loadError = library.errorString();
            return loaded;
        }
        QString& error = loaded.loadError;
        resolve(library, "cupsServer", loaded.server, error);
        resolve(library, "ippPort", loaded.port, error);
        resolve(library, "cupsEncryption", loaded.encryption, error);
        resolve(library, "httpConnect2", loaded.connect, error);
        resolve(library, "httpClose", loaded.close, error);
        resolve(library, "httpSetTimeout", loaded.setTimeout, error);
        resolve(library, "cupsGetNamedDest", loaded.getNamedDest, error);
        resolve(library, "cupsFreeDests", loaded.freeDests, error);
        resolve(library, "cupsGetOption", loaded.getOption, error);
        resolve(library, "cupsCreateJob", loaded.createJob, error);
        resolve(library, "cupsStartDocument", loaded.startDocument, error);
        resolve(library, "cupsWriteRequestData", loaded.writeRequestData, error);
        resolve(library, "cupsFinishDocument", loaded.finishDocument, error);
        resolve(library, "cupsCancelJob2", loaded.cancelJob, error);
        resolve(library, "cupsLastError", loaded.lastError, error);
        resolve(library, "cupsLastErrorString", loaded.lastErrorString, error);
        resolve(library, "ippErrorString", loaded.errorString, error);
        return loaded;
    }();
    return api;
}

struct DestFree {
    void operator()(cups_dest_t* dest) const { cups().freeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

struct HttpClose {
    void operator()(http_t* http) const { cups().close(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

QString lastReason()
{
    const char* reason = cups().lastErrorString();
    return QString::fromUtf8(reason != nullptr && *reason != '\0' ? reason : cups().errorString(cups().lastError()));
}

// Set by the connection's timeout callback: the server took the connection
// and then let a request wait past the timeout, which is then given up.
struct Silence {
    bool timedOut = false;
};

int giveUp(http_t* /*http*/, void* data)
{
    static_cast<Silence*>(data)->timedOut = true;
    return 0;
}

bool isStopped(const cups_dest_t& dest)
{
    const char* state = cups().getOption("printer-state", dest.num_options, dest.options);
    return state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED;
}

// Sends the one document of `job`; on failure gives the print system's
// reason, the job still to be cancelled.
bool sendDocument(http_t* http, const char* printer, int job, const QString& title, const QByteArray& document,
                  QString& reason)
{
    if (cups().startDocument(http, printer, job, title.toUtf8().constData(), CUPS_FORMAT_TEXT, 1)
        != HTTP_STATUS_CONTINUE) {
        reason = lastReason();
        return false;
    }
    const bool written = cups().writeRequestData(http, document.constData(), static_cast<std::size_t>(document.size()))
                         == HTTP_STATUS_CONTINUE;
    // Finishing also reads the server's answer, which carries the reason
    // when the writing was cut off.
    const ipp_status_t finished = cups().finishDocument(http, printer);
    if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
        reason = lastReason();
        return false;
    }
    return true;
}

// The whole print, on one connection whose every request gives up after
// `timeoutMs`. It runs on a thread of its own: libcups keeps its state
// (the last error among it) per thread.
PrintOutcome printNow(const QString& title, const QByteArray& document, int timeoutMs,
                      const std::atomic<bool>& cancelled)
{
    PrintOutcome outcome;
    if (!cups().loadError.isEmpty()) {
        outcome.status = PrintOutcome::Status::NoLibrary;
        outcome.reason = cups().loadError;
        return outcome;
    }
    // A socket path as it is, a host with its port.
    const char* server = cups().server();
    outcome.server = QString::fromUtf8(server);
    if (!outcome.server.startsWith(QLatin1Char('/'))) {
        outcome.server += QLatin1Char(':') + QString::number(cups().port());
    }
    // Both "no server" and "no default printer" come back from the server
    // query as "No default destination.", so the server is reached first.
    const Http http(
        cups().connect(cups().server(), cups().port(), nullptr, AF_UNSPEC, cups().encryption(), 1, timeoutMs, nullptr));
    if (!http) {
        outcome.status = PrintOutcome::Status::NoServer;
        outcome.reason = lastReason();
        return outcome;
    }
    Silence silence;
    cups().setTimeout(http.get(), timeoutMs / 1000.0, giveUp, &silence);
    const auto silent = [&] {
        outcome.status = PrintOutcome::Status::NoAnswer;
        outcome.reason = lastReason();
        return outcome;
    };

    const Dest dest(cups().getNamedDest(http.get(), nullptr, nullptr));
    if (silence.timedOut) {
        return silent();
    }
    if (!dest) {
        outcome.status = PrintOutcome::Status::NoDefaultPrinter;
        outcome.reason = lastReason();
        return outcome;
    }
    const char* printer = dest->name;
    outcome.printer = QString::fromUtf8(printer);
    const bool stopped = isStopped(*dest);
    if (cancelled) {
        outcome.status = PrintOutcome::Status::Cancelled;
        return outcome;
    }

    // The destination's own options carry the user's calibration (page
    // offsets) and the printer's defaults; nothing is added to them.
    const int job = cups().createJob(http.get(), printer, title.toUtf8().constData(), dest->num_options, dest->options);
    if (job == 0) {
        if (silence.timedOut) {
            return silent();
        }
        outcome.status = cups().lastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? PrintOutcome::Status::NotAccepting
                                                                                   : PrintOutcome::Status::Refused;
        outcome.reason = lastReason();
        return outcome;
    }

    // A job made and not completed is cancelled, so no half-made job stays
    // in the queue.
    const bool sent = !cancelled && sendDocument(http.get(), printer, job, title, document, outcome.reason);
    if (!sent || cancelled) {
        cups().cancelJob(http.get(), printer, job, 0);
        outcome.status = cancelled          ? PrintOutcome::Status::Cancelled
                         : silence.timedOut ? PrintOutcome::Status::NoAnswer
                                            : PrintOutcome::Status::FailedOnTheWay;
        return outcome;
    }

    outcome.jobId = job;
    outcome.status = stopped ? PrintOutcome::Status::Held : PrintOutcome::Status::Printed;
    return outcome;
}

} // namespace

CupsPrinter::CupsPrinter(int timeoutMs)
    : timeoutMs_(timeoutMs)
{
}

PrintOutcome CupsPrinter::print(const QString& title, const QByteArray& document)
{
    // The window goes on drawing and answering while the print system is
    // asked; the thread ends within the timeout whatever the server does.
    cancelled_ = false;
    std::atomic<bool> done = false;
    PrintOutcome outcome;
    QEventLoop loop;
    std::thread worker([&] {
        outcome = printNow(title, document, timeoutMs_, cancelled_);
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    if (!done) {
        // The loop also ends when the program is told to quit: the job is
        // then cancelled as soon as the print system lets it be.
        cancelled_ = true;
    }
    worker.join();
    return outcome;
}

void CupsPrinter::cancel() { cancelled_ = true; }

} // namespace quillet
