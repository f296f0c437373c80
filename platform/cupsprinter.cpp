// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cupsprinter.h"

#include "platform/cupsapi.h"

#include <cstdlib>
#include <mutex>

namespace quillet {

namespace {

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
        reason = cupsReason();
        return false;
    }
    const bool written = cups().writeRequestData(http, document.constData(), static_cast<std::size_t>(document.size()))
                         == HTTP_STATUS_CONTINUE;
    // Finishing also reads the server's answer, which carries the reason
    // when the writing was cut off.
    const ipp_status_t finished = cups().finishDocument(http, printer);
    if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
        reason = cupsReason();
        return false;
    }
    return true;
}

// The whole print, on one connection whose every request gives up after
// `timeoutMs`. It runs on a thread of its own: libcups keeps its state
// (the last error among it) per thread.
PrintOutcome printNow(const QString& destination, const QString& title, const QByteArray& document, int timeoutMs,
                      const std::atomic<bool>& cancelled)
{
    PrintOutcome outcome;
    if (!cups().loadError.isEmpty()) {
        outcome.status = PrintOutcome::Status::NoLibrary;
        outcome.reason = cups().loadError;
        return outcome;
    }
    if (const std::optional<NotAFile> inTheWay = optionsFileInTheWay()) {
        outcome.status = PrintOutcome::Status::OptionsNotAFile;
        outcome.optionsFile = *inTheWay;
        return outcome;
    }
    outcome.server = cupsServerName();
    // Both "no server" and "no default printer" come back from the server
    // query as "No default destination.", so the server is reached first.
    CupsSilence silence;
    const CupsHttp http = cupsConnect(timeoutMs, silence);
    if (!http) {
        outcome.status = PrintOutcome::Status::NoServer;
        outcome.reason = cupsReason();
        return outcome;
    }
    const auto silent = [&] {
        outcome.status = PrintOutcome::Status::NoAnswer;
        outcome.reason = cupsReason();
        return outcome;
    };

    const DestLookup found = lookUpDestination(http.get(), destination);
    cups_dest_t* dest = found.dest;
    if (silence.timedOut) {
        return silent();
    }
    if (dest == nullptr) {
        outcome.reason = cupsReason();
        outcome.printer = destination;
        outcome.status = destination.isEmpty()    ? PrintOutcome::Status::NoDefaultPrinter
                         : found.listed->failed() ? PrintOutcome::Status::Refused
                                                  : PrintOutcome::Status::PrinterGone;
        return outcome;
    }
    if (!haveQueueFor(dest, timeoutMs)) {
        outcome.status = PrintOutcome::Status::Refused;
        outcome.printer = destKey(*dest);
        outcome.reason = cupsReason();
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
    // offsets) and the printer's defaults; the sheet's paper is asked for as
    // the geometry predicts (jobPaper()), and nothing else is added.
    const CupsDestInfo info(cups().copyDestInfo(http.get(), dest));
    const JobPaper paper = jobPaper(http.get(), dest, info.get());
    if (silence.timedOut) {
        return silent();
    }
    cups_option_t* options = nullptr;
    const int optionCount = jobOptions(*dest, paper, &options);
    const int job = cups().createJob(http.get(), printer, title.toUtf8().constData(), optionCount, options);
    cups().freeOptions(optionCount, options);
    if (job == 0) {
        if (silence.timedOut) {
            return silent();
        }
        outcome.status = cups().lastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? PrintOutcome::Status::NotAccepting
                                                                                   : PrintOutcome::Status::Refused;
        outcome.reason = cupsReason();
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
    // asked, and hears back within the timeout whatever the server does.
    // When it stops waiting (the timeout, or the program told to quit) the
    // job is cancelled as soon as the print system lets it be, so a job not
    // reported as printed never prints.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    struct Work {
        std::mutex lock;
        QString server; // as the worker's libcups sees it: its settings are per thread
        PrintOutcome outcome;
    };
    const auto work = std::make_shared<Work>();
    const OffThread ended = runOffThread(
        [work, destination = destination_, title, document, timeoutMs = timeoutMs_, cancelled = cancelled_] {
            if (cups().loadError.isEmpty()) {
                const std::lock_guard hold(work->lock);
                work->server = cupsServerName();
            }
            PrintOutcome outcome = printNow(destination, title, document, timeoutMs, *cancelled);
            const std::lock_guard hold(work->lock);
            work->outcome = std::move(outcome);
        },
        timeoutMs_, [cancelled = cancelled_] { *cancelled = true; });
    const std::lock_guard hold(work->lock);
    if (ended == OffThread::Done) {
        return work->outcome;
    }
    PrintOutcome gaveUp;
    gaveUp.status = ended == OffThread::PastDeadline ? PrintOutcome::Status::NoAnswer : PrintOutcome::Status::Cancelled;
    gaveUp.server = work->server;
    return gaveUp;
}

void CupsPrinter::cancel()
{
    if (cancelled_) {
        *cancelled_ = true;
    }
}

} // namespace quillet
