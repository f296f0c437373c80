#include "cupsprinter.h"

#include <cstdlib>
#include <cups/cups.h>
#include <memory>

namespace quillet {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Long enough for a server on another machine, short enough not to leave the
// user staring at a frozen window.
constexpr int connectTimeoutMs = 5000;

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

QString lastReason()
{
    const char* reason = cupsLastErrorString();
    return QString::fromUtf8(reason != nullptr && *reason != '\0' ? reason : ippErrorString(cupsLastError()));
}

QString notPrinted(const QString& what, const QString& toDo, const QString& reason)
{
    return QStringLiteral("The label was not printed: ") + what + crlf + toDo + crlf
           + QStringLiteral("The print system said: ") + reason;
}

// Both "no server" and "no default printer" come back from the server query
// as "No default destination.", so the server is reached on its own first.
bool reachServer()
{
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectTimeoutMs, nullptr);
    if (http == nullptr) {
        return false;
    }
    httpClose(http);
    return true;
}

bool isStopped(const cups_dest_t& dest)
{
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    return state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED;
}

// Sends the one document of `job`; on failure gives the print system's
// reason, the job still to be cancelled.
bool sendDocument(const char* printer, int job, const QString& title, const QByteArray& document, QString& reason)
{
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer, job, title.toUtf8().constData(), CUPS_FORMAT_TEXT, 1)
        != HTTP_STATUS_CONTINUE) {
        reason = lastReason();
        return false;
    }
    const bool written =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.constData(), static_cast<std::size_t>(document.size()))
        == HTTP_STATUS_CONTINUE;
    // Finishing also reads the server's answer, which carries the reason
    // when the writing was cut off.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer);
    if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
        reason = lastReason();
        return false;
    }
    return true;
}

} // namespace

PrintOutcome CupsPrinter::print(const QString& title, const QByteArray& document)
{
    PrintOutcome outcome;
    if (!reachServer()) {
        outcome.message = notPrinted(QStringLiteral("no print server is running at ") + QString::fromUtf8(cupsServer())
                                         + QStringLiteral("."),
                                     QStringLiteral("Start the print service (CUPS), then print again."), lastReason());
        return outcome;
    }

    const Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!dest) {
        // The reason tells "none set up" from "the one named in lpoptions is gone".
        outcome.message = notPrinted(QStringLiteral("no default printer was found."),
                                     QStringLiteral("Set up a printer and make it the default (for example with "
                                                    "lpoptions -d NAME), then print again."),
                                     lastReason());
        return outcome;
    }
    const char* printer = dest->name;
    const QString printerName = QString::fromUtf8(printer);
    const bool stopped = isStopped(*dest);

    // The destination's own options carry the user's calibration (page
    // offsets) and the printer's defaults; nothing is added to them.
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, printer, title.toUtf8().constData(), dest->num_options, dest->options);
    if (job == 0) {
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
            outcome.message =
                notPrinted(QStringLiteral("the printer ") + printerName + QStringLiteral(" is not accepting jobs."),
                           QStringLiteral("Let it accept jobs again (cupsaccept ") + printerName
                               + QStringLiteral("), then print again."),
                           lastReason());
        } else {
            outcome.message =
                notPrinted(QStringLiteral("the printer ") + printerName + QStringLiteral(" did not take the job."),
                           QStringLiteral("Check the printer, then print again."), lastReason());
        }
        return outcome;
    }

    QString reason;
    if (!sendDocument(printer, job, title, document, reason)) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer, job, 0);
        outcome.message = notPrinted(QStringLiteral("the job to ") + printerName
                                         + QStringLiteral(" failed on the way and was cancelled."),
                                     QStringLiteral("Check the printer, then print again."), reason);
        return outcome;
    }

    outcome.jobId = job;
    if (stopped) {
        outcome.status = PrintOutcome::Status::Held;
        outcome.message = QStringLiteral("The label is waiting in the queue of ") + printerName
                          + QStringLiteral(": the printer is paused.") + crlf
                          + QStringLiteral("It prints when the printer is resumed (cupsenable ") + printerName
                          + QStringLiteral(").");
        return outcome;
    }
    outcome.status = PrintOutcome::Status::Printed;
    return outcome;
}

} // namespace quillet
