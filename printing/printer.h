// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Handing a label to the print system. The printer reports *what* happened
// (an outcome: which failure, the printer's name, the print system's own
// reason) and printMessage() alone words it for the user, so the wording is
// tested without a print server and an adapter never builds a text.

#include "paths/node.h"

#include <QByteArray>
#include <QString>

namespace quillet {

// A printer options file that is not a file: libcups opens its options files
// on every call that looks a destination up, with no timeout, so a FIFO there
// would keep it waiting for a writer for ever. notAFileClause() words it:
// "your printer options file PATH is a FIFO, not a file. Quillet cannot read
// it; remove it or make it a file": a clause without its last full stop, to
// follow a colon, for every message that tells of such a file.
QString notAFileClause(const NotAFile& file);

// What became of one document handed to the print system.
struct PrintOutcome {
    enum class Status {
        Printed,          // accepted by the printer's queue
        Held,             // accepted, but the printer is paused: it waits in the queue
        NoLibrary,        // the print system's client library could not be loaded
        NoServer,         // no print server answers at `server`
        NoAnswer,         // the print server took the connection and then did not answer in time
        NoDefaultPrinter, // none set up, or the user's default is gone
        NotAccepting,     // the printer refuses jobs
        Refused,          // the printer did not take the job for another reason
        FailedOnTheWay,   // the job was made, then failed on its way and was cancelled
        Cancelled,        // the program stopped the job before it was complete
        OptionsNotAFile,  // an options file the print system reads is not a file: `optionsFile`; nothing was asked
        PrinterGone,      // the printer given to setDestination() is no longer set up: `printer`; nothing was sent
    };
    Status status = Status::Printed;
    int jobId = 0;          // the print system's number for an accepted job
    QString printer;        // the destination's name, once known
    QString server;         // where the print server was looked for
    QString reason;         // the print system's own words, when it had any
    NotAFile optionsFile{}; // with Status::OptionsNotAFile

    // The job is in a queue: printed now, or once the printer is resumed.
    bool accepted() const { return status == Status::Printed || status == Status::Held; }
};

// What a job carried, as its messages name it.
enum class Printed { Label, AlignmentPage };

// The message the user is shown for `outcome` of printing `what`; empty when
// it was printed.
QString printMessage(const PrintOutcome& outcome, Printed what = Printed::Label);

// "The printer Labels-B is no longer there. Quillet prints on the default
// printer again.": whenever the printer Quillet was told to use is found gone.
QString printerGoneMessage(const QString& printer);

// Quillet's printer, as one plain-text job per document: the print system's
// default printer, or the one setDestination() names.
class Printer {
public:
    virtual ~Printer() = default;
    // The printer every later print goes to: "name", or "name/instance" for
    // an instance; empty for the print system's default.
    virtual void setDestination(const QString& destination) = 0;
    // Sends `document` (UTF-8 plain text) as one job named `title`.
    virtual PrintOutcome print(const QString& title, const QByteArray& document) = 0;
    // Asks a print under way to stop: a job not yet complete is cancelled
    // and print() reports it so. From the thread that called print(), while
    // it waits (the window's, on closing).
    virtual void cancel() {}
};

} // namespace quillet
