// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A CUPS server of the tests' own, never the system's: cupsd in the
// foreground with its configuration, spool, logs, cache and socket in one
// temporary folder. Starting it points every CUPS client of this process (and
// the programs it runs) at that socket, with a client folder and a home folder
// of their own, so neither the user's lpoptions nor the system's server are
// ever read. Its configuration, PPD and backend are the ones
// scripts/private-printer.sh starts its server with (scripts/private-printer/);
// the backend keeps each job in a file of its own.
//
// A test starts it in one line, QUILLET_START_PRIVATE_CUPS, which skips the
// test where a program is missing and fails it where the server or a queue
// does not come up; what else a test does to its server it says itself.
//
// It also makes driverless queues, as most printers sold today appear: a
// printer simulated by CUPS's own ippeveprinter from an attribute file of
// tests/cups/, on a free local port, with a D-Bus of its own (it wants a
// system bus even when it registers nothing), and a queue the server writes
// a PPD for itself from the printer's answers (lpadmin -m everywhere). The
// printer completes each job at once and keeps every document it received,
// so a test can judge what reached the paper by its ink. The server, the
// printers and their bus all die with the test.

#include <QFlags>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace quillet::testing {

// How long a job may take from its queue to its file (through the text
// filter, for a PDF) on a loaded machine.
constexpr int jobWait = 20000;

// What a test needs installed besides the server itself.
enum class Need {
    TextFilter = 0x1, // texttopdf, which turns a text job into a PDF
    PdfReader = 0x2,  // pdftotext, which reads the printed PDFs
    Driverless = 0x4, // ippeveprinter, dbus-daemon and the ipp backend, for driverless queues
    Rasteriser = 0x8, // pdftoppm, which turns a PDF into its ink
};
Q_DECLARE_FLAGS(Needs, Need)
Q_DECLARE_OPERATORS_FOR_FLAGS(Needs)

// Why a test of a private server cannot run on this machine: the first of
// cupsd and `needs` that is missing, with the Debian packages that bring it;
// empty when all are there.
QString missingPrograms(Needs needs);

// A test's usual server: its queues, its default and what it needs installed.
// Each field has its initializer so that a designated one may leave it out.
struct CupsSetUp {
    QStringList rawQueues{};
    QStringList pdfQueues{};
    QString defaultQueue{}; // left as it is when empty
    Needs needs{};
};

struct QueuedJob {
    int id = 0;
    QString printer;
    QString title;
    int state = 0; // IPP job-state: 3 pending, 4 held, 5 processing, ...
};

// A word of a PDF as pdftotext finds it: its box in points from the page's
// top left corner, and its text (in the text filter's PDFs one character a
// glyph, but not the characters printed: its font has no character map).
struct PrintedWord {
    int page = 0; // from 0
    QRectF box;
    QString text;
};

struct PrintedPdf {
    bool read = false; // false when pdftotext failed, with `error` saying why
    QString error;
    int pages = 0;
    QList<PrintedWord> words;
};

// The words of a PDF, from `pdftotext -bbox`.
PrintedPdf printedWords(const QString& pdf);

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // The scheduler's path; empty when CUPS is not installed.
    static QString cupsd();

    // Lines added to cupsd.conf from the next start on.
    void setDirectives(const QStringList& directives);

    // Starts the server and waits until it answers. The first start makes the
    // folders and sets this process's environment; the queues and jobs of an
    // earlier start are kept.
    bool start();
    // start() (nothing when it runs), then the set-up's queues and default,
    // in that order, so a test may call it again to put back what the one
    // before it changed; false, with error() set, at the first step that
    // fails. It checks no programs: QUILLET_START_PRIVATE_CUPS skips before
    // it where one is missing.
    bool startWith(const CupsSetUp& setUp);
    void stop();
    bool isRunning() const;

    // Why the last start or command failed, with the end of the server's log.
    QString error() const { return error_; }
    QString socketPath() const;
    QString outFolder() const;
    QString jobFile(int job, const QString& suffix = QStringLiteral("txt")) const;
    // Waits, handling events, until the job's file is there (and so whole);
    // false once `timeoutMs` has passed without it.
    bool waitForJobFile(int job, const QString& suffix = QStringLiteral("txt"), int timeoutMs = jobWait) const;
    // The bytes of the job's text file once it is there, or "(no job file)
    // <path>" when it did not come in time.
    QByteArray printedText(int job, int timeoutMs = jobWait) const;

    // A queue keeping the text as sent, byte for byte, in job-<id>.txt.
    bool addRawQueue(const QString& name);
    // A queue running text through the standard text filter into job-<id>.pdf.
    bool addPdfQueue(const QString& name);
    // The same with another default paper: "Letter", "A4" or "Legal", from
    // tests/cups/papers.ppd.in, whose papers have margins of their own.
    bool addPdfQueueOn(const QString& name, const QString& paper);
    bool setDefault(const QString& name);
    // A driverless queue `name` for a printer simulated from `attributes`, a
    // file of tests/cups/ in ipptool's ATTR syntax; false, with error() set,
    // when the printer does not come up or the server makes no queue for it.
    bool addDriverlessQueue(const QString& name, const QString& attributes);
    // Every document the printer behind driverless queue `name` received,
    // oldest first: a PDF, or PWG raster for a printer that takes no PDF.
    QStringList received(const QString& name) const;
    // Waits, handling events, until the job has completed, and so until its
    // printer holds what it received; false once it ends otherwise (stopped,
    // cancelled, aborted) or `timeoutMs` has passed.
    bool waitForCompleted(int job, int timeoutMs = jobWait) const;

    // Runs a CUPS command (lpadmin, cupsreject, lpoptions, lp ...) against
    // this server; false, with error() set, when it fails.
    bool command(const QString& program, const QStringList& arguments, const QByteArray& input = {});

    // Jobs not yet finished, in every queue.
    QList<QueuedJob> activeJobs() const;
    // Every job the server remembers.
    QList<QueuedJob> allJobs() const;

private:
    bool makeFolders();
    // lpadmin's queue `name` on the test backend, with `driver` ("-m raw", "-P file.ppd").
    bool addQueue(const QString& name, const QStringList& driver);
    bool writeConfiguration();
    QString path(const QString& relative) const;
    QString logTail() const;
    bool startBus();

    // A printer simulated for a driverless queue, and where it keeps what it
    // received.
    struct Simulated {
        QString queue;
        QString spool;
        std::unique_ptr<QProcess> process;
    };

    QTemporaryDir root_;
    bool prepared_ = false;
    QStringList directives_;
    std::unique_ptr<QProcess> cupsd_;
    std::unique_ptr<QProcess> bus_;    // the simulated printers' D-Bus
    std::vector<Simulated> simulated_; // they outlive a stop() of the server, whose queues lead to them
    QString error_;
};

} // namespace quillet::testing

// QSKIP and QVERIFY2 return from the function they stand in, so these two
// are macros, written in the test function itself. The test includes <QTest>:
// this header does not, for the print benchmark starts the server too.

// Skips the test where missingPrograms(needs) names a program.
#define QUILLET_SKIP_WITHOUT_CUPS(needs)                                                                               \
    do {                                                                                                               \
        const QString missing_ = ::quillet::testing::missingPrograms(needs);                                           \
        if (!missing_.isEmpty()) {                                                                                     \
            QSKIP(qPrintable(missing_));                                                                               \
        }                                                                                                              \
    } while (false)

// The usual set-up: skips without the programs, then fails unless the server,
// its queues and its default come up. The arguments after the server are a
// CupsSetUp's fields:
//     QUILLET_START_PRIVATE_CUPS(cups, .rawQueues = {queue}, .defaultQueue = queue);
#define QUILLET_START_PRIVATE_CUPS(cups, ...)                                                                          \
    do {                                                                                                               \
        const ::quillet::testing::CupsSetUp setUp_{__VA_ARGS__};                                                       \
        QUILLET_SKIP_WITHOUT_CUPS(setUp_.needs);                                                                       \
        QVERIFY2((cups).startWith(setUp_), qPrintable((cups).error()));                                                \
    } while (false)
