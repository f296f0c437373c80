// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cupsapi.h"

#include "platform/optionsfile.h"
#include "sheet/sheetgeometry.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLibrary>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace quillet {

namespace {

// Reaches libcups through a table of function pointers filled at run time, and keeps the talk with
// the print server within time limits. cups() fills the table once through resolve(); a function
// that was not found stays null there, so loadError has to be empty before the table is called
// through. cupsConnect() opens the connection that the destination lookups then take.
// runOffThread() knows nothing of CUPS: it runs the work it is given on a detached thread, sharing
// only a Shared with it, while the caller's event loop goes on.
template <typename Function>
void resolve(QLibrary& library, const char* name, Function& function, QString& error)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    // The first failure is kept: with both ippPort and httpClose missing, the error stays the one
    // for ippPort.
    if (function == nullptr && error.isEmpty()) {
        error = library.errorString();
    }
}

// What a worker and its caller share; whichever lets go of it last closes
// the wake-up descriptor, so a worker left running never writes to a
// descriptor that has since been reused.
struct Shared {
    std::atomic<bool> done = false;
    // The counter starts at 0, so the descriptor becomes readable only once the worker has written
    // to it.
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    Shared() = default;
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    ~Shared()
    {
        if (wake >= 0) {
            close(wake);
        }
    }
};

// Once the program is told to quit, how long a worker has to end.
constexpr int quitGraceMs = 500;

int giveUp(http_t* /*http*/, void* data)
{
    static_cast<CupsSilence*>(data)->timedOut = true;
    // 0 tells libcups to give the request up; any other value would have it go on waiting.
    return 0;
}

// The options a user sets for printers: the options files, read once
// optionsFileInTheWay() has found them files.
struct UsersOptions {
    QByteArray serverRoots = readOptions(serverOptionsFile());
    QByteArray users = readOptions(userOptionsFile());

    static QByteArray readOptions(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Whether either file sets `name` for `dest`: on its own line, or on
    // the queue's line that an instance starts from. Option names are told
    // apart without regard to case, as libcups does.
    bool sets(const cups_dest_t& dest, const char* name) const
    {
        for (const QString& destination : {QString::fromUtf8(dest.name), destKey(dest)}) {
            for (const QByteArray* file : {&serverRoots, &users}) {
                const QList<QByteArray> names = optionsIn(*file, destination).keys();
                if (std::any_of(names.cbegin(), names.cend(), [name](const QByteArray& set) {
                        return set.compare(name, Qt::CaseInsensitive) == 0;
                    })) {
                    return true;
                }
            }
        }
        return false;
    }
};

// The borderless variants of a paper as PPDs name them: "Letter.Borderless",
// "A4.Fullbleed". The filter takes the name as a page size of the PPD's;
// the print server lists the variant as the size with no margins.
constexpr const char* borderlessSuffixes[] = {".Borderless", ".Fullbleed"};

// Whether the printer has the borderless variant `name` by that name, which
// is the only one the filter takes: the print server lists a PPD's
// Letter.Borderless as "oe_letter-borderless_8.5x11in" and its
// Letter.Fullbleed as "oe_letter-fullbleed_8.5x11in", though its media table
// calls both "na_letter_8.5x11in_borderless".
bool listsVariant(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const QByteArray& name)
{
    ipp_attribute_t* supported = cups().findDestSupported(http, dest, info, "media");
    const QByteArray wanted = name.toLower().replace('.', '-');
    for (int i = 0; supported != nullptr && i < cups().getCount(supported); ++i) {
        const QList<QByteArray> parts = QByteArray(cups().getString(supported, i, nullptr)).split('_');
        if (parts.size() == 3 && parts.at(1) == wanted) {
            return true;
        }
    }
    return false;
}

// The size a paper option names, as the filter picks it: its first name the
// printer has ("A4", "Letter" and "iso_a4_210x297mm" alike, a borderless
// variant when the printer has one; a list such as "A4,Tray1" also names a
// tray). The server answers a size it lacks with its nearest one, and a
// borderless variant it lacks with the size with margins, neither of which
// the filter would take: only the size named counts.
bool namedMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const char* media, cups_size_t& size,
                bool& borderless)
{
    for (QByteArray name : QByteArray(media).split(',')) {
        const bool variant =
            std::any_of(std::begin(borderlessSuffixes), std::end(borderlessSuffixes),
                        [&name](const char* suffix) { return name.toLower().endsWith(QByteArray(suffix).toLower()); });
        if (variant && !listsVariant(http, dest, info, name)) {
            continue;
        }
        if (variant) {
            name.truncate(name.lastIndexOf('.'));
        }
        const pwg_media_t* named = cups().mediaForPpd(name.constData());
        if (named == nullptr) {
            named = cups().mediaForLegacy(name.constData());
        }
        if (named == nullptr) {
            named = cups().mediaForPwg(name.constData());
        }
        if (named != nullptr
            && cups().getDestMediaByName(http, dest, info, named->pwg,
                                         variant ? CUPS_MEDIA_FLAGS_BORDERLESS : CUPS_MEDIA_FLAGS_DEFAULT, &size)
                   != 0
            && sameMediaSize(size, named->width, named->length)
            && (!variant || (size.left == 0 && size.top == 0 && size.right == 0 && size.bottom == 0))) {
            borderless = variant;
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

// The sheet's paper by its name in the print server's media table, which
// drivers and printers alike take: "na_letter_8.5x11in".
const char* sheetMedia()
{
    const pwg_media_t* media = cups().mediaForPpd(diskSheetLetter.paperName);
    return media == nullptr ? diskSheetLetter.paperName : media->pwg;
}

} // namespace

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
        resolve(library, "cupsGetDests2", loaded.getDests, error);
        resolve(library, "cupsGetDest", loaded.getDest, error);
        resolve(library, "cupsFreeDests", loaded.freeDests, error);
        resolve(library, "cupsGetOption", loaded.getOption, error);
        resolve(library, "cupsAddOption", loaded.addOption, error);
        resolve(library, "cupsRemoveOption", loaded.removeOption, error);
        resolve(library, "cupsFreeOptions", loaded.freeOptions, error);
        resolve(library, "cupsCopyDestInfo", loaded.copyDestInfo, error);
        resolve(library, "cupsConnectDest", loaded.connectDest, error);
        resolve(library, "cupsFreeDestInfo", loaded.freeDestInfo, error);
        resolve(library, "cupsFindDestDefault", loaded.findDestDefault, error);
        resolve(library, "cupsFindDestSupported", loaded.findDestSupported, error);
        resolve(library, "cupsGetDestMediaByName", loaded.getDestMediaByName, error);
        resolve(library, "ippFindAttribute", loaded.findAttribute, error);
        resolve(library, "ippGetCollection", loaded.getCollection, error);
        resolve(library, "ippGetCount", loaded.getCount, error);
        resolve(library, "ippGetInteger", loaded.getInteger, error);
        resolve(library, "ippGetString", loaded.getString, error);
        resolve(library, "pwgMediaForSize", loaded.mediaForSize, error);
        resolve(library, "pwgMediaForPPD", loaded.mediaForPpd, error);
        resolve(library, "pwgMediaForLegacy", loaded.mediaForLegacy, error);
        resolve(library, "pwgMediaForPWG", loaded.mediaForPwg, error);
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

QString cupsReason()
{
    // The successful statuses are the lowest ones, up to this one, so a request that succeeded
    // with remarks gives no words either.
    if (cups().lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        return {};
    }
    const char* reason = cups().lastErrorString();
    return QString::fromUtf8(reason != nullptr && *reason != '\0' ? reason : cups().errorString(cups().lastError()));
}

QString serverOptionsFile()
{
    return qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups")) + QStringLiteral("/lpoptions");
}

QString userOptionsFile() { return QDir::homePath() + QStringLiteral("/.cups/lpoptions"); }

std::optional<NotAFile> optionsFileInTheWay()
{
    for (const QString& path : {serverOptionsFile(), userOptionsFile()}) {
        if (const NodeKind kind = nodeKind(path); isNotAFile(kind) && kind != NodeKind::DanglingLink) {
            return NotAFile{path, kind};
        }
    }
    return std::nullopt;
}

QString cupsServerName()
{
    QString server = QString::fromUtf8(cups().server());
    // "/run/cups/cups.sock" stays as it is; "localhost" with port 631 becomes "localhost:631".
    if (!server.startsWith(QLatin1Char('/'))) {
        server += QLatin1Char(':') + QString::number(cups().port());
    }
    return server;
}

CupsHttp cupsConnect(int timeoutMs, CupsSilence& silence)
{
    CupsHttp http(
        cups().connect(cups().server(), cups().port(), nullptr, AF_UNSPEC, cups().encryption(), 1, timeoutMs, nullptr));
    if (http) {
        // libcups takes seconds here: 2500 ms gives 2.5, where dividing by a whole 1000 would give
        // 2. The connection keeps the address of `silence`, not a copy.
        cups().setTimeout(http.get(), timeoutMs / 1000.0, giveUp, &silence);
    }
    return http;
}

// dests_ must stay declared before count_: members are initialised in that order, and the other
// way round dests_ would be set back to null after getDests() had filled it in.
CupsDestList::CupsDestList(http_t* http)
    : count_(cups().getDests(http, &dests_))
{
}

CupsDestList::~CupsDestList() { cups().freeDests(count_, dests_); }

// The result points into the list and dies with it. "office/draft" is sought as name "office",
// instance "draft"; plain "office" passes a null instance, which asks for the destination that has
// none.
cups_dest_t* CupsDestList::find(const QString& destination) const
{
    const QByteArray name = destination.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = destination.section(QLatin1Char('/'), 1).toUtf8();
    return cups().getDest(name.constData(), instance.isEmpty() ? nullptr : instance.constData(), count_, dests_);
}

// An empty list with a successful status or "not found" counts as having nothing. The status is
// the calling thread's last one, so ask on the thread that built the list, before its next
// request.
bool CupsDestList::failed() const
{
    return count_ == 0 && cups().lastError() > IPP_STATUS_OK_CONFLICTING
           && cups().lastError() != IPP_STATUS_ERROR_NOT_FOUND;
}

DestLookup lookUpDestination(http_t* http, const QString& destination)
{
    DestLookup found;
    if (destination.isEmpty()) {
        found.byDefault.reset(cups().getNamedDest(http, nullptr, nullptr));
        // `dest` only borrows from byDefault or listed, so the DestLookup must be kept for as long
        // as it is used.
        found.dest = found.byDefault.get();
    } else {
        found.listed = std::make_unique<CupsDestList>(http);
        found.dest = found.listed->find(destination);
    }
    return found;
}

QString destKey(const cups_dest_t& dest)
{
    QString key = QString::fromUtf8(dest.name);
    if (dest.instance != nullptr) {
        key += QLatin1Char('/') + QString::fromUtf8(dest.instance);
    }
    return key;
}

bool haveQueueFor(cups_dest_t* dest, int timeoutMs)
{
    if (cups().getOption("printer-uri-supported", dest->num_options, dest->options) != nullptr) {
        return true;
    }
    // The connection itself is not needed and closes on return; making it is what has the queue
    // set up.
    const CupsHttp made(
        cups().connectDest(dest, CUPS_DEST_FLAGS_NONE, timeoutMs, nullptr, nullptr, 0, nullptr, nullptr));
    return made != nullptr;
}

bool sameMediaSize(const cups_size_t& size, int width, int length)
{
    constexpr int tolerance = 100; // hundredths of a millimetre
    return std::abs(size.width - width) <= tolerance && std::abs(size.length - length) <= tolerance;
}

JobPaper jobPaper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    JobPaper paper;
    if (info == nullptr) {
        return paper;
    }
    // PageSize first: the filter takes it over media.
    const UsersOptions users;
    bool usersTaken = false;
    for (const char* option : {"PageSize", "media"}) {
        const char* value = cups().getOption(option, dest->num_options, dest->options);
        if (value != nullptr && users.sets(*dest, option)
            && namedMedia(http, dest, info, value, paper.size, paper.borderless)) {
            paper.option = option;
            usersTaken = true;
            break;
        }
    }
    cups_size_t sheet{};
    bool noVariant = false;
    const bool sheetTaken = namedMedia(http, dest, info, sheetMedia(), sheet, noVariant);
    paper.source = paperSource(usersTaken, sheetTaken);
    paper.ownTold = printersMedia(http, dest, info, paper.own);
    switch (paper.source) {
    case PaperSource::Users: paper.told = true; break;
    case PaperSource::Sheet:
        paper.size = sheet;
        paper.told = true;
        break;
    case PaperSource::PrintersOwn:
        paper.size = paper.own;
        paper.told = paper.ownTold;
        break;
    }
    return paper;
}

int jobOptions(const cups_dest_t& dest, const JobPaper& paper, cups_option_t** options)
{
    *options = nullptr;
    int count = 0;
    for (int i = 0; i < dest.num_options; ++i) {
        count = cups().addOption(dest.options[i].name, dest.options[i].value, count, options);
    }
    if (paper.source == PaperSource::Sheet) {
        count = cups().removeOption("PageSize", count, options);
        count = cups().addOption("media", sheetMedia(), count, options);
    }
    return count;
}

OffThread runOffThread(std::function<void()> work, int deadlineMs, const std::function<void()>& stop)
{
    const auto shared = std::make_shared<Shared>();
    std::thread([shared, work = std::move(work)] {
        work();
        // Set before the wake-up is written, or the caller could wake, still find it false and
        // take the work for unfinished.
        shared->done = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(shared->wake, &one, sizeof one);
    }).detach();

    QEventLoop loop;
    QSocketNotifier woken(shared->wake, QSocketNotifier::Read);
    QObject::connect(&woken, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may be off by up to 5%, half a second on a deadline of 10000 ms.
    deadline.setTimerType(Qt::PreciseTimer);
    bool pastDeadline = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        pastDeadline = true;
        loop.quit();
    });
    deadline.start(deadlineMs);
    if (!shared->done) {
        loop.exec();
    }
    // Looked at before pastDeadline, so work that ended just as the deadline fired still counts as
    // done.
    if (shared->done) {
        return OffThread::Done;
    }
    // Reached past the deadline as well as on a quit. The work may still be running, so `stop`
    // must touch only what both threads can use at once.
    if (stop) {
        stop();
    }
    if (pastDeadline) {
        return OffThread::PastDeadline;
    }
    // The event loop was told to quit, so the wait is on the descriptor directly and handles no
    // events for up to quitGraceMs. The result of poll() is not needed, since `done` decides.
    pollfd wake{shared->wake, POLLIN, 0};
    poll(&wake, 1, quitGraceMs);
    return shared->done ? OffThread::Done : OffThread::LeftEarly;
}

} // namespace quillet
