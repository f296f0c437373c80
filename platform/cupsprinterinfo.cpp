// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cupsprinterinfo.h"

#include "platform/cupsapi.h"
#include "platform/optionsfile.h"

#include <QFile>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace quillet {

namespace {

// What the scheduler names a local queue that has neither a PPD nor a driver:
// its jobs reach the printer unfiltered. The name is not translated.
constexpr const char* rawQueueModel = "Local Raw Printer";

using Options = QMap<QString, QString>;

Options optionsOf(const cups_dest_t& dest)
{
    Options options;
    for (int i = 0; i < dest.num_options; ++i) {
        options.insert(QString::fromUtf8(dest.options[i].name), QString::fromUtf8(dest.options[i].value));
    }
    return options;
}

MediaGeometry mediaOf(const cups_size_t& size)
{
    return {QSizeF(size.width, size.length) * pointsPerHundredthMm,
            QMarginsF(size.left, size.top, size.right, size.bottom) * pointsPerHundredthMm};
}

// The paper's name in libcups' media table as a PPD names it ("A4",
// "Letter", "Legal"); empty for a size the table has no name for.
QString paperNameOf(const cups_size_t& size)
{
    const pwg_media_t* media = cups().mediaForSize(size.width, size.length);
    if (media == nullptr || media->ppd == nullptr || std::strncmp(media->pwg, "custom_", 7) == 0) {
        return {};
    }
    return QString::fromUtf8(media->ppd);
}

// Its name as the Printer line gives it.
QString nameOf(const cups_size_t& size)
{
    const QString name = paperNameOf(size);
    return name.isEmpty() ? paperName(mediaOf(size).size) : name;
}

// Why the job is printed on the paper it is, for the Printer line: the
// printer's own paper is named when the sheet's is asked for instead.
PaperOrigin originOf(const JobPaper& paper)
{
    PaperOrigin origin;
    origin.source = paper.source;
    origin.option = QString::fromLatin1(paper.option);
    if (paper.source == PaperSource::Sheet && paper.ownTold
        && !sameMediaSize(paper.own, paper.size.width, paper.size.length)) {
        origin.ownPaper = nameOf(paper.own);
    }
    return origin;
}

PrinterGeometry geometryNow(const QString& destination, int timeoutMs)
{
    if (!cups().loadError.isEmpty()) {
        return PrinterGeometry::unknownBecause(Unknown::NoServer);
    }
    if (const std::optional<NotAFile> inTheWay = optionsFileInTheWay()) {
        PrinterGeometry geometry = PrinterGeometry::unknownBecause(Unknown::OptionsNotAFile);
        geometry.optionsFile = *inTheWay;
        return geometry;
    }
    CupsSilence silence;
    const CupsHttp http = cupsConnect(timeoutMs, silence);
    if (!http) {
        return PrinterGeometry::unknownBecause(Unknown::NoServer);
    }
    const DestLookup found = lookUpDestination(http.get(), destination);
    cups_dest_t* dest = found.dest;
    if (silence.timedOut) {
        return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);
    }
    if (found.listed && dest == nullptr) {
        return PrinterGeometry::unknownBecause(
            found.listed->failed() ? Unknown::ServerNotAnswering : Unknown::PrinterGone, destination);
    }
    if (dest == nullptr) {
        if (cups().lastError() != IPP_STATUS_ERROR_NOT_FOUND) {
            return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);
        }
        // "No printer at all" and "none is the default" are both "not found"
        // here; the list of printers tells them apart.
        const CupsDestList all(http.get());
        if (silence.timedOut) {
            return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);
        }
        return PrinterGeometry::unknownBecause(all.count() == 0 ? Unknown::NoPrinter : Unknown::NoDefaultPrinter);
    }

    const QString printer = destKey(*dest);
    const char* model = cups().getOption("printer-make-and-model", dest->num_options, dest->options);
    if (model != nullptr && std::strcmp(model, rawQueueModel) == 0) {
        return PrinterGeometry::unknownBecause(Unknown::RawQueue, printer);
    }
    const CupsDestInfo info(cups().copyDestInfo(http.get(), dest));
    const JobPaper paper = jobPaper(http.get(), dest, info.get());
    if (silence.timedOut) {
        return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering, printer);
    }
    PrinterGeometry geometry =
        geometryFromOptions(printer, paper.told ? mediaOf(paper.size) : MediaGeometry{}, optionsOf(*dest));
    if (paper.told) {
        geometry.paperName = paperNameOf(paper.size);
        geometry.borderless = paper.borderless;
        geometry.paperOrigin = originOf(paper);
    }
    return geometry;
}

// Its own paper as the list of printers gives it: the user's choice, else
// the printer's default; empty when it cannot be told. A printer found on
// the network is not asked: asking would make a queue of the server's for
// it.
QString listedPaper(http_t* http, cups_dest_t* dest)
{
    if (cups().getOption("printer-uri-supported", dest->num_options, dest->options) == nullptr) {
        return {};
    }
    const CupsDestInfo info(cups().copyDestInfo(http, dest));
    const JobPaper paper = jobPaper(http, dest, info.get());
    if (paper.source == PaperSource::Users) {
        return nameOf(paper.size);
    }
    return paper.ownTold ? nameOf(paper.own) : QString();
}

// Every destination, each with its paper.
Destinations destinationsNow(int timeoutMs)
{
    Destinations destinations;
    const auto unknown = [&destinations](Unknown why) {
        destinations.unknown = why;
        return destinations;
    };
    if (!cups().loadError.isEmpty()) {
        return unknown(Unknown::NoServer);
    }
    if (const std::optional<NotAFile> inTheWay = optionsFileInTheWay()) {
        destinations.optionsFile = *inTheWay;
        return unknown(Unknown::OptionsNotAFile);
    }
    CupsSilence silence;
    const CupsHttp http = cupsConnect(timeoutMs, silence);
    if (!http) {
        return unknown(Unknown::NoServer);
    }
    const CupsDestList list(http.get());
    if (silence.timedOut || list.failed()) {
        return unknown(Unknown::ServerNotAnswering);
    }
    for (int i = 0; i < list.count(); ++i) {
        cups_dest_t* dest = list.at(i);
        destinations.list += Destination{destKey(*dest), listedPaper(http.get(), dest), dest->is_default != 0};
        if (silence.timedOut) {
            return unknown(Unknown::ServerNotAnswering);
        }
    }
    return destinations;
}

// Our own writer replaces the file whole, so it is either as it was or as
// meant: no reading back and putting back, which libcups' write in place
// (truncated, then written line by line, no write checked) needed. Every line
// but the destination's is kept as it was, those of printers the server does
// not list now and comments included, and the Default line with them.
OptionsOutcome saveNow(const QString& destination, const QList<OptionChange>& changes, int timeoutMs,
                       const std::atomic<bool>& stopped)
{
    using Status = OptionsOutcome::Status;
    OptionsOutcome outcome;
    outcome.printer = destination;
    const auto failed = [&outcome](Status status, const QString& reason, const QString& file = {}) {
        outcome.status = status;
        outcome.file = file;
        outcome.reason = reason;
        return outcome;
    };
    if (!cups().loadError.isEmpty()) {
        return failed(Status::NoServer, cups().loadError);
    }
    if (const std::optional<NotAFile> inTheWay = optionsFileInTheWay()) {
        outcome.kind = inTheWay->kind;
        return failed(Status::OptionsNotAFile, {}, inTheWay->path);
    }
    CupsSilence silence;
    const CupsHttp http = cupsConnect(timeoutMs, silence);
    if (!http) {
        return failed(Status::NoServer, cupsReason());
    }
    // The printer must still be set up; an instance of it lives in the file
    // only. The list, not a lookup by name: libcups looks a name the server
    // does not answer for up on the network too, on a connection of its own
    // with no timeout.
    const CupsDestList list(http.get());
    if (silence.timedOut) {
        return failed(Status::NoServer, {});
    }
    if (list.failed()) {
        return failed(Status::NoServer, cupsReason());
    }
    if (list.find(destination.section(QLatin1Char('/'), 0, 0)) == nullptr) {
        return failed(Status::PrinterGone, {});
    }

    // Nothing there, or a link to nothing, holds no options; anything else
    // is read, or says why it cannot be.
    const QString path = userOptionsFile();
    QByteArray before;
    if (const NodeKind kind = nodeKind(path); kind != NodeKind::Missing && kind != NodeKind::DanglingLink) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return failed(Status::NotWritable, file.errorString(), path);
        }
        before = file.readAll();
    }
    const QByteArray after = withOptions(before, destination, changes);
    // Past its deadline the caller has told the user that nothing changed,
    // and nothing does. (A deadline that passes while the file is written,
    // after the last word with the server, is not caught.)
    if (after == before || stopped) {
        return outcome;
    }
    const OptionsFileWrite written = replaceOptionsFile(path, after);
    switch (written.status) {
    case OptionsFileWrite::Status::Written: return outcome;
    case OptionsFileWrite::Status::ReadOnly: return failed(Status::ReadOnly, {}, path);
    case OptionsFileWrite::Status::NotAFile:
        if (isNotAFile(written.kind)) {
            outcome.kind = written.kind;
            return failed(Status::OptionsNotAFile, {}, path);
        }
        break;
    case OptionsFileWrite::Status::Failed: break;
    }
    return failed(Status::NotWritable, written.error, path);
}

} // namespace

CupsPrinterInfo::CupsPrinterInfo(int timeoutMs)
    : timeoutMs_(timeoutMs)
{
}

PrinterGeometry CupsPrinterInfo::geometry()
{
    // The work may outlive the wait, so it owns its result, which is read
    // only once the work is done.
    const auto geometry = std::make_shared<PrinterGeometry>();
    if (runOffThread([geometry, destination = destination_,
                      timeoutMs = timeoutMs_] { *geometry = geometryNow(destination, timeoutMs); },
                     timeoutMs_)
        != OffThread::Done) {
        return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);
    }
    return *geometry;
}

Destinations CupsPrinterInfo::destinations()
{
    const auto destinations = std::make_shared<Destinations>();
    if (runOffThread([destinations, timeoutMs = timeoutMs_] { *destinations = destinationsNow(timeoutMs); }, timeoutMs_)
        != OffThread::Done) {
        Destinations gaveUp;
        gaveUp.unknown = Unknown::ServerNotAnswering;
        return gaveUp;
    }
    return *destinations;
}

OptionsOutcome CupsPrinterInfo::setPageOffsets(const QString& printer, std::optional<int> left, std::optional<int> top,
                                               std::optional<int> right)
{
    const auto points = [](std::optional<int> value) {
        return value ? std::optional(QByteArray::number(*value)) : std::nullopt;
    };
    const QList<OptionChange> changes{
        {"page-left", points(left)}, {"page-top", points(top)}, {"page-right", points(right)}};
    // As for the geometry; once the caller stops waiting, the work writes
    // nothing.
    const auto outcome = std::make_shared<OptionsOutcome>();
    const auto stopped = std::make_shared<std::atomic<bool>>(false);
    const OffThread ended =
        runOffThread([outcome, stopped, printer, changes,
                      timeoutMs = timeoutMs_] { *outcome = saveNow(printer, changes, timeoutMs, *stopped); },
                     timeoutMs_, [stopped] { *stopped = true; });
    if (ended != OffThread::Done) {
        OptionsOutcome gaveUp;
        gaveUp.status = OptionsOutcome::Status::NoServer;
        gaveUp.printer = printer;
        return gaveUp;
    }
    return *outcome;
}

} // namespace quillet
