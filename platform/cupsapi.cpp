// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cupsapi.h"

#include <QDir>
#include <QEventLoop>
#include <QLibrary>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace quillet {

namespace {

template <typename Function>
void resolve(QLibrary& library, const char* name, Function& function, QString& error)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (function == nullptr && error.isEmpty()) {
        error = library.errorString();
    }
}

// What a worker and its caller share; whichever lets go of it last closes
// the wake-up descriptor, so a worker left running never writes to a
// descriptor that has since been reused.
struct Shared {
    std::atomic<bool> done = false;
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
    return 0;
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
        resolve(library, "cupsCopyDestInfo", loaded.copyDestInfo, error);
        resolve(library, "cupsConnectDest", loaded.connectDest, error);
        resolve(library, "cupsFreeDestInfo", loaded.freeDestInfo, error);
        resolve(library, "cupsFindDestDefault", loaded.findDestDefault, error);
        resolve(library, "cupsGetDestMediaByName", loaded.getDestMediaByName, error);
        resolve(library, "ippFindAttribute", loaded.findAttribute, error);
        resolve(library, "ippGetCollection", loaded.getCollection, error);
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
        cups().setTimeout(http.get(), timeoutMs / 1000.0, giveUp, &silence);
    }
    return http;
}

CupsDestList::CupsDestList(http_t* http)
    : count_(cups().getDests(http, &dests_))
{
}

CupsDestList::~CupsDestList() { cups().freeDests(count_, dests_); }

cups_dest_t* CupsDestList::find(const QString& destination) const
{
    const QByteArray name = destination.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = destination.section(QLatin1Char('/'), 1).toUtf8();
    return cups().getDest(name.constData(), instance.isEmpty() ? nullptr : instance.constData(), count_, dests_);
}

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
    const CupsHttp made(
        cups().connectDest(dest, CUPS_DEST_FLAGS_NONE, timeoutMs, nullptr, nullptr, 0, nullptr, nullptr));
    return made != nullptr;
}

OffThread runOffThread(std::function<void()> work, int deadlineMs, const std::function<void()>& stop)
{
    const auto shared = std::make_shared<Shared>();
    std::thread([shared, work = std::move(work)] {
        work();
        shared->done = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(shared->wake, &one, sizeof one);
    }).detach();

    QEventLoop loop;
    QSocketNotifier woken(shared->wake, QSocketNotifier::Read);
    QObject::connect(&woken, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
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
    if (shared->done) {
        return OffThread::Done;
    }
    if (stop) {
        stop();
    }
    if (pastDeadline) {
        return OffThread::PastDeadline;
    }
    pollfd wake{shared->wake, POLLIN, 0};
    poll(&wake, 1, quitGraceMs);
    return shared->done ? OffThread::Done : OffThread::LeftEarly;
}

} // namespace quillet
