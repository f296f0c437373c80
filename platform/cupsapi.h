// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libcups as the CUPS adapters (cupsprinter.cpp, cupsprinterinfo.cpp) use
// it: loaded on first use; the options files it reads looked at first, so
// none can block it; every call on one connection whose requests give up
// after a timeout; and the whole talk with the server on a thread of its own
// that the caller stops waiting for at a deadline, while its events go on.

#include "paths/node.h"
#include "printing/printer.h"
#include "sheet/sheetpaper.h"

#include <QString>
#include <cups/cups.h>
#include <functional>
#include <memory>
#include <optional>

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
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsRemoveOption) removeOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&::cupsConnectDest) connectDest = nullptr;
    decltype(&::cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&::cupsFindDestDefault) findDestDefault = nullptr;
    decltype(&::cupsFindDestSupported) findDestSupported = nullptr;
    decltype(&::cupsGetDestMediaByName) getDestMediaByName = nullptr;
    decltype(&::ippFindAttribute) findAttribute = nullptr;
    decltype(&::ippGetCollection) getCollection = nullptr;
    decltype(&::ippGetCount) getCount = nullptr;
    decltype(&::ippGetInteger) getInteger = nullptr;
    decltype(&::ippGetString) getString = nullptr;
    decltype(&::pwgMediaForSize) mediaForSize = nullptr;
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

struct CupsDestInfoFree {
    void operator()(cups_dinfo_t* info) const { cups().freeDestInfo(info); }
};
using CupsDestInfo = std::unique_ptr<cups_dinfo_t, CupsDestInfoFree>;

// Every destination, with the user's options merged in, as cupsGetDests2
// lists them: the server's queues, the instances of the options files, and
// the printers on the network the print system finds. A destination the
// server does not list is not looked up by name: libcups then searches the
// network too, on a connection of its own that no timeout of ours reaches.
class CupsDestList {
public:
    explicit CupsDestList(http_t* http);
    ~CupsDestList();
    CupsDestList(const CupsDestList&) = delete;
    CupsDestList& operator=(const CupsDestList&) = delete;

    int count() const { return count_; }
    cups_dest_t* at(int i) const { return dests_ + i; }
    // `destination` ("name" or "name/instance"); null when it is not listed.
    cups_dest_t* find(const QString& destination) const;
    // Whether the server refused to list anything, rather than having nothing.
    bool failed() const;

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

// A destination looked up as every call to the server looks it up.
struct DestLookup {
    CupsDest byDefault;                   // the default, when none is set
    std::unique_ptr<CupsDestList> listed; // when one is set: the list it was sought in
    cups_dest_t* dest = nullptr;          // null when there is none
};

// The default as the user sees it (cupsGetNamedDest, their options files
// included) when `destination` is empty, else `destination` found among
// those the server lists.
DestLookup lookUpDestination(http_t* http, const QString& destination);

// The destination as the user's options file names it: "name", or
// "name/instance".
QString destKey(const cups_dest_t& dest);

// A printer on the network that the print system found has no queue of the
// server's until the server is asked to make one for it, which connecting to
// it does (a temporary queue of the same name): true when it has one now (a
// queue of the server's always has). Waits no longer than `timeoutMs`.
bool haveQueueFor(cups_dest_t* dest, int timeoutMs);

// The paper a label job to `dest` is printed on, as paperSource()
// (sheet/sheetpaper.h) decides it, from the user's own options and what the
// printer takes; the geometry and the job both ask this, so the one
// predicts the other.
//
// Measured with the standard text filter, on a queue with a PPD and on one
// CUPS made for a driverless printer: media=Letter, media=na_letter_8.5x11in
// and PageSize=Letter all print on Letter; PageSize wins over media whatever
// their order; media=Letter.Borderless (or PageSize=) prints to every edge
// where the printer has that variant by that name (a PPD's Letter.Fullbleed
// is not Letter.Borderless), and on its default paper where it has not, as
// any paper it lacks; a media-col option reaches no filter. A queue
// lists its own default media among its options (media=iso_a4_210x297mm),
// so the user's own choice is told by the options files (theirs and the
// server root's), not by the options libcups merged.
struct JobPaper {
    PaperSource source = PaperSource::PrintersOwn;
    QByteArray option;       // with Users: the option that named the paper, "PageSize" or "media"
    bool told = false;       // `size` is the paper and margins the filter uses
    cups_size_t size{};      // hundredths of a millimetre
    bool borderless = false; // the borderless variant the user named
    bool ownTold = false;    // `own` is the printer's own default paper
    cups_size_t own{};
};
JobPaper jobPaper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info);

// Whether a paper of `width` by `length` is the size `size` is, within a
// millimetre, as the print server's sizes and its media table's differ.
bool sameMediaSize(const cups_size_t& size, int width, int length);

// The options a job to `dest` carries: the destination's own (the user's
// calibration and the printer's defaults), with the sheet's paper as its
// media when `paper` says so (and no PageSize, which would win over it).
// Freed with cups().freeOptions.
int jobOptions(const cups_dest_t& dest, const JobPaper& paper, cups_option_t** options);

// The print system's words for the last failure of this thread; empty when
// its last request succeeded (a request given up on leaves no failure of its
// own behind, and its words would be "Success").
QString cupsReason();

// The options files libcups reads for every destination it looks up, in its
// order: the server root's ($CUPS_SERVERROOT/lpoptions) and the user's
// (~/.cups/lpoptions: libcups 2.4 takes the user's home folder for every
// user, root included).
QString serverOptionsFile();
QString userOptionsFile();

// The first of the options files that libcups could not read as a file, and
// what is there. libcups opens them with no timeout, so a FIFO would block it
// for ever and a device might; nothing at all, a link to nothing or a path it
// may not look at it reads as no options. Asked before every call that looks
// a destination up.
std::optional<NotAFile> optionsFileInTheWay();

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
