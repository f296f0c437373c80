// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print server as the sheet's tools see it: the printers it offers,
// where Quillet's printer (the default one, or the one it is told to use)
// puts plain text, and the user's own per-printer options that move it
// there. The real one (platform/cupsprinterinfo.h) asks CUPS on a thread of
// its own with a short timeout while the caller's events go on; tests pass
// fakes. It reports what happened, in an OptionsOutcome, and never words it:
// offsetsMessage() (sheet/lineupplan.h) does.

#include "sheet/printergeometry.h"

#include <optional>

namespace quillet {

// What became of changing the user's options for a printer. Whatever the
// status, the user's options file is either as it was or wholly the new one.
struct OptionsOutcome {
    enum class Status {
        Saved,
        NoServer,        // the print server is down or does not answer
        PrinterGone,     // the printer vanished since it was read
        NotWritable,     // the user's options file could not be read or replaced: `reason` says why
        ReadOnly,        // the user's options file is one not to be written
        OptionsNotAFile, // an options file the print system reads (`file`) is `kind`, not a file
    };
    Status status = Status::Saved;
    QString printer;
    QString file;   // the options file, when it is what failed
    QString reason; // the system's own words, when it said any
    NodeKind kind = NodeKind::Fifo;
};

// A printer the print server offers: a queue, an instance of one, or a
// printer on the network that the print system found.
struct Destination {
    QString name;           // "name", or "name/instance" for an instance
    QString paper;          // its default paper as the print server's media table names it ("A4"); empty when untold
    bool isDefault = false; // the print system's default for this user
    friend bool operator==(const Destination&, const Destination&) = default;
};

// The printers offered, in the print server's order; when they cannot be
// listed, `unknown` says why (NoServer, ServerNotAnswering, OptionsNotAFile
// with `optionsFile`).
struct Destinations {
    QList<Destination> list;
    std::optional<Unknown> unknown;
    NotAFile optionsFile{};
};

class PrinterInfo {
public:
    virtual ~PrinterInfo() = default;

    // The printer geometry() tells of from now on: "name" or "name/instance";
    // empty for the print system's default.
    virtual void setDestination(const QString& destination) = 0;

    // That printer's geometry as the text filter will use it for a label job
    // (its media and margins, the user's options on top); when nothing can be
    // told, `unknown` says why (PrinterGone: the printer set is no longer
    // offered).
    virtual PrinterGeometry geometry() = 0;

    // Every printer the print server offers.
    virtual Destinations destinations() = 0;

    // Sets (or, with nullopt, removes) the user's page-left, page-top and
    // page-right options for `printer` ("name" or "name/instance"), in whole
    // points, keeping every other line of the user's options file byte for
    // byte.
    virtual OptionsOutcome setPageOffsets(const QString& printer, std::optional<int> left, std::optional<int> top,
                                          std::optional<int> right) = 0;
};

} // namespace quillet
