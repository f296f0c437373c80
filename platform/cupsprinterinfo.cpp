#include "platform/cupsprinterinfo.h"

#include "platform/cupsapi.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillet {

namespace {

// What the scheduler names a local queue that has neither a PPD nor a driver:
// its jobs reach the printer unfiltered. The name is not translated.
constexpr const char* rawQueueModel = "Local Raw Printer";

struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cups().freeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

// Every destination, with the user's options merged in, as cupsGetDests2
// lists them.
struct DestList {
    explicit DestList(http_t* http)
        : count(cups().getDests(http, &dests))
    {
    }
    ~DestList() { cups().freeDests(count, dests); }
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;

    cups_dest_t* dests = nullptr;
    int count = 0;
};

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

PrinterGeometry geometryNow(int timeoutMs)
{
    if (!cups().loadError.isEmpty()) {
        return PrinterGeometry::unknownBecause(Unknown::NoServer);
    }
    CupsSilence silence;
    const CupsHttp http = cupsConnect(timeoutMs, silence);
    if (!http) {
        return PrinterGeometry::unknownBecause(Unknown::NoServer);
    }
    const CupsDest dest(cups().getNamedDest(http.get(), nullptr, nullptr));
    if (silence.timedOut) {
        return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);
    }
    if (!dest) {
        if (cups().lastError() != IPP_STATUS_ERROR_NOT_FOUND) {
            return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);
        }
        // "No printer at all" and "none is the default" are both "not found"
        // here; the list of printers tells them apart.
        const DestList all(http.get());
        if (silence.timedOut) {
            return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering);
        }
        return PrinterGeometry::unknownBecause(all.count == 0 ? Unknown::NoPrinter : Unknown::NoDefaultPrinter);
    }

    const QString printer = QString::fromUtf8(dest->name);
    const char* model = cups().getOption("printer-make-and-model", dest->num_options, dest->options);
    if (model != nullptr && std::strcmp(model, rawQueueModel) == 0) {
        return PrinterGeometry::unknownBecause(Unknown::RawQueue, printer);
    }
    const DestInfo info(cups().copyDestInfo(http.get(), dest.get()));
    MediaGeometry media; // none: the printer names no paper
    if (info) {
        const char* wanted = cups().getOption("media", dest->num_options, dest->options);
        // A media the printer does not have leaves the job on the printer's
        // default, which libcups tells for a destination without the media
        // option (with it, it would answer A4 for a size it lacks).
        cups_dest_t printerOnly = *dest;
        printerOnly.num_options = 0;
        printerOnly.options = nullptr;
        cups_size_t size{};
        if ((wanted != nullptr && wantedMedia(http.get(), dest.get(), info.get(), wanted, size))
            || cups().getDestMediaDefault(http.get(), &printerOnly, info.get(), CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0) {
            media = mediaOf(size);
        }
    }
    if (silence.timedOut) {
        return PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering, printer);
    }
    return geometryFromOptions(printer, media, optionsOf(*dest));
}

// The file cupsSetDests2 writes: libcups 2.4 takes the user's home folder for
// every user, root included.
QString optionsFile() { return QDir::homePath() + QStringLiteral("/.cups/lpoptions"); }

// The destination ("name" or "name/instance") an lpoptions file makes the
// default with its "Default" line; empty when it names none.
QString defaultNamedIn(const QByteArray& file)
{
    QString named;
    for (const QByteArray& line : file.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words.first().compare("Default", Qt::CaseInsensitive) == 0) {
            named = QString::fromUtf8(words.at(1));
        }
    }
    return named;
}

QString keyOf(const cups_dest_t& dest)
{
    QString key = QString::fromUtf8(dest.name);
    if (dest.instance != nullptr) {
        key += QLatin1Char('/') + QString::fromUtf8(dest.instance);
    }
    return key;
}

// The options of each destination that come from the user's or the
// server's defaults, not the server's description of the printer (which
// cupsSetDests2 never writes, and which changes on its own).
QMap<QString, Options> savedOptions(const DestList& list)
{
    QMap<QString, Options> saved;
    for (int i = 0; i < list.count; ++i) {
        Options options = optionsOf(list.dests[i]);
        options.removeIf([](const auto& option) {
            return option.key().startsWith(QLatin1String("printer-"))
                   || option.key().startsWith(QLatin1String("marker-")) || option.key() == QLatin1String("device-uri")
                   || option.key() == QLatin1String("auth-info-required");
        });
        saved.insert(keyOf(list.dests[i]), options);
    }
    return saved;
}

// Whether every option meant to be saved reads back. A file cut short loses
// options and never gains one; a printer that vanished meanwhile (a network
// printer found by browsing) is no loss of the file's.
bool allReadBack(const QMap<QString, Options>& meant, const QMap<QString, Options>& read)
{
    for (auto dest = meant.cbegin(); dest != meant.cend(); ++dest) {
        const auto found = read.constFind(dest.key());
        if (found == read.cend()) {
            if (dest.key().contains(QLatin1Char('/'))) {
                return false; // an instance lives in the file only
            }
            continue;
        }
        for (auto option = dest->cbegin(); option != dest->cend(); ++option) {
            if (found->value(option.key(), QStringLiteral("\x01")) != option.value()) {
                return false;
            }
        }
    }
    return true;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

OptionsOutcome saveNow(const QString& printer, std::optional<int> left, std::optional<int> top,
                       std::optional<int> right, int timeoutMs)
{
    OptionsOutcome outcome;
    outcome.printer = printer;
    const auto failed = [&outcome](OptionsOutcome::Status status, const QString& reason, const QString& file = {}) {
        outcome.status = status;
        outcome.file = file;
        outcome.reason = reason;
        return outcome;
    };
    if (!cups().loadError.isEmpty()) {
        return failed(OptionsOutcome::Status::NoServer, cups().loadError);
    }
    CupsSilence silence;
    const CupsHttp http = cupsConnect(timeoutMs, silence);
    if (!http) {
        return failed(OptionsOutcome::Status::NoServer, cupsReason());
    }
    const DestList list(http.get());
    if (silence.timedOut
        || (list.count == 0 && cups().lastError() > IPP_STATUS_OK_CONFLICTING
            && cups().lastError() != IPP_STATUS_ERROR_NOT_FOUND)) {
        return failed(OptionsOutcome::Status::NoServer, cupsReason());
    }
    const QByteArray name = printer.toUtf8();
    cups_dest_t* dest = cups().getDest(name.constData(), nullptr, list.count, list.dests);
    if (dest == nullptr) {
        return failed(OptionsOutcome::Status::PrinterGone, {});
    }

    // libcups skips a file it cannot read and would write one without the
    // options in it: an unreadable file is left alone.
    const QString path = optionsFile();
    QFile file(path);
    const bool existed = file.exists();
    QByteArray before;
    if (existed) {
        if (!file.open(QIODevice::ReadOnly)) {
            return failed(OptionsOutcome::Status::NotWritable, file.errorString(), path);
        }
        before = file.readAll();
        file.close();
    }

    const auto setOption = [dest](const char* option, std::optional<int> points) {
        dest->num_options = points ? cups().addOption(option, QByteArray::number(*points).constData(),
                                                      dest->num_options, &dest->options)
                                   : cups().removeOption(option, dest->num_options, &dest->options);
    };
    setOption("page-left", left);
    setOption("page-top", top);
    setOption("page-right", right);
    // The list marks as the default the server's, or the one LPDEST names,
    // which cupsSetDests2 would then write into the file as the user's own:
    // the file keeps the default it names, or none.
    const QString ownDefault = defaultNamedIn(before);
    for (int i = 0; i < list.count; ++i) {
        list.dests[i].is_default = keyOf(list.dests[i]).compare(ownDefault, Qt::CaseInsensitive) == 0 ? 1 : 0;
    }
    const QMap<QString, Options> meant = savedOptions(list);

    if (cups().setDests(http.get(), list.count, list.dests) != 0) {
        const int error = errno;
        // Before opening the file it asks the server for its defaults.
        if (silence.timedOut || cups().lastError() > IPP_STATUS_OK_CONFLICTING) {
            return failed(OptionsOutcome::Status::NoServer, cupsReason());
        }
        return failed(OptionsOutcome::Status::NotWritable, qt_error_string(error), path);
    }

    const DestList reread(http.get());
    if (silence.timedOut) {
        return outcome; // written, and not to be checked now
    }
    if (allReadBack(meant, savedOptions(reread)) && defaultNamedIn(contentOf(path)) == ownDefault) {
        return outcome;
    }
    QString why;
    if (existed) {
        QSaveFile restore(path);
        if (!restore.open(QIODevice::WriteOnly) || restore.write(before) != before.size() || !restore.commit()) {
            why = restore.errorString();
        }
    } else if (!QFile::remove(path)) {
        why = QFile(path).errorString();
    }
    return failed(why.isEmpty() ? OptionsOutcome::Status::NotWrittenInFull : OptionsOutcome::Status::NotRestored, why,
                  path);
}

} // namespace

CupsPrinterInfo::CupsPrinterInfo(int timeoutMs)
    : timeoutMs_(timeoutMs)
{
}

PrinterGeometry CupsPrinterInfo::defaultGeometry()
{
    PrinterGeometry geometry;
    runWhileEventsGoOn([&] { geometry = geometryNow(timeoutMs_); });
    return geometry;
}

OptionsOutcome CupsPrinterInfo::setPageOffsets(const QString& printer, std::optional<int> left, std::optional<int> top,
                                               std::optional<int> right)
{
    OptionsOutcome outcome;
    runWhileEventsGoOn([&] { outcome = saveNow(printer, left, top, right, timeoutMs_); });
    return outcome;
}

} // namespace quillet
