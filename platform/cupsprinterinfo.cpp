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

// The size the `media` option names, as the filter picks it: its first name
// the printer has ("A4", "Letter" and "iso_a4_210x297mm" alike; a list such
// as "A4,Tray1" also names a tray). The server answers a size it lacks with
// its nearest one, which the filter would not take: only the size named
// counts.
bool wantedMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const char* media, cups_size_t& size)
{
    constexpr int tolerance = 100; // hundredths of a millimetre
    for (const QByteArray& name : QByteArray(media).split(',')) {
        const pwg_media_t* named = cups().mediaForPpd(name.constData());
        if (named == nullptr) {
            named = cups().mediaForLegacy(name.constData());
        }
        if (named == nullptr) {
            named = cups().mediaForPwg(name.constData());
        }
        if (named != nullptr
            && cups().getDestMediaByName(http, dest, info, named->pwg, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0
            && std::abs(size.width - named->width) <= tolerance && std::abs(size.length - named->length) <= tolerance) {
            return true;
        }
    }
    return false;
}

// An integer member of an IPP collection; `otherwise` when it has none.
int memberOf(ipp_t* collection, const char* name, int otherwise)
{
    ipp_attribute_t* member = cups().findAttribute(collection, name, IPP_TAG_INTEGER);
    return member == nullptr ? otherwise : cups().getInteger(member, 0);
}

// The printer's own default paper and its margins, as the print server
// reports them: media-col-default, else the size media-default names. (For a
// destination without a media option, cupsGetDestMediaDefault answers Letter
// whatever the printer's default is.)
bool printersMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size)
{
    if (ipp_attribute_t* col = cups().findDestDefault(http, dest, info, "media-col")) {
        ipp_t* media = cups().getCollection(col, 0);
        ipp_attribute_t* dimensions = cups().findAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION);
        ipp_t* extent = dimensions == nullptr ? nullptr : cups().getCollection(dimensions, 0);
        const int width = memberOf(extent, "x-dimension", 0);
        const int length = memberOf(extent, "y-dimension", 0);
        if (width > 0 && length > 0) {
            size = cups_size_t{};
            size.width = width;
            size.length = length;
            size.left = memberOf(media, "media-left-margin", 0);
            size.top = memberOf(media, "media-top-margin", 0);
            size.right = memberOf(media, "media-right-margin", 0);
            size.bottom = memberOf(media, "media-bottom-margin", 0);
            return true;
        }
    }
    ipp_attribute_t* mediaDefault = cups().findDestDefault(http, dest, info, "media");
    const char* name = mediaDefault == nullptr ? nullptr : cups().getString(mediaDefault, 0, nullptr);
    return name != nullptr && cups().getDestMediaByName(http, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
}

// The paper a label job to `dest` is printed on, as the geometry finds it:
// the one the user's `media` option names if the printer has it, else the
// printer's own default.
bool paperOf(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size)
{
    const char* wanted = cups().getOption("media", dest->num_options, dest->options);
    return (wanted != nullptr && wantedMedia(http, dest, info, wanted, size)) || printersMedia(http, dest, info, size);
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
    cups_size_t size{};
    // A media the printer does not have leaves the job on the printer's
    // default.
    const bool paperTold = info && paperOf(http.get(), dest, info.get(), size);
    if (silence.timedOut) {
        return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering, printer);
    }
    PrinterGeometry geometry =
        geometryFromOptions(printer, paperTold ? mediaOf(size) : MediaGeometry{}, optionsOf(*dest));
    if (paperTold) {
        geometry.paperName = paperNameOf(size);
    }
    return geometry;
}

// Its name as the Printer line gives it; empty when it cannot be told. A
// printer found on the network is not asked: asking would make a queue of
// the server's for it.
QString listedPaper(http_t* http, cups_dest_t* dest)
{
    if (cups().getOption("printer-uri-supported", dest->num_options, dest->options) == nullptr) {
        return {};
    }
    const CupsDestInfo info(cups().copyDestInfo(http, dest));
    cups_size_t size{};
    if (!info || !paperOf(http, dest, info.get(), size)) {
        return {};
    }
    const QString name = paperNameOf(size);
    return name.isEmpty() ? paperName(mediaOf(size).size) : name;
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
