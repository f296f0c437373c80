// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue of printed labels: every label the print server accepted,
// kept so that it can be found and printed again. Data flows so:
//   an accepted print -> printedLabel() -> Catalogue::record(), off the
//     caller's thread -> what became of it (a CatalogueStatus), later
//   typed text -> Catalogue::search() -> FoundLabels, newest first, a page
//     at a time; matchedFields() (searchtext.h) tells, for a label shown,
//     which of its entries and comments held the words
//   an id -> Catalogue::open() the label as printed, or remove() it
// The real catalogue is SqliteCatalogue (sqlitecatalogue.h), one SQLite file
// in the user's data folder; the window's tests use a fake of this seam. A
// status says *what* happened; catalogueMessage() alone words it.

#include "printing/labelpage.h"
#include "sheet/labels.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace quillet {

// One label as it went to the print server.
struct PrintedLabel {
    qint64 id = 0;       // the catalogue's number, given as it is recorded
    QDateTime printedAt; // when the print server took it
    QString printer;     // the destination's name (PrintOutcome::printer)
    Label label;         // where on the sheet
    QString diskName;
    std::array<QString, printLines> entries; // as typed: empty past the last
    std::array<QString, printLines> comments;
    QByteArray document; // the page as sent
};

// The label that `job` printed on `printer`, on `label` of the sheet, at `when`.
PrintedLabel printedLabel(const LabelJob& job, const QString& printer, Label label, const QDateTime& when);

// An entry or comment that the searched text was found in.
struct Matched {
    enum class Field { Entry, Comment };
    Field field = Field::Entry;
    int line = 1; // 1 to 10, as the form counts File 1 to File 10
    QString text; // the entry or comment as typed

    friend bool operator==(const Matched&, const Matched&) = default;
};

// A label a search found: what its list shows, and the entries and comments
// that tell where the words were found.
struct FoundLabel {
    qint64 id = 0;
    QDateTime printedAt;
    QString diskName;
    Label label;
    QString printer;
    std::array<QString, printLines> entries;
    std::array<QString, printLines> comments;
};

// What became of one use of the catalogue: what happened (`kind`), and why
// (`cause`), as data; catalogueMessage() words it.
struct CatalogueStatus {
    enum class Kind {
        Done,
        CannotOpen,      // the file or its folder cannot be opened, made or written: `cause`
        Damaged,         // not a catalogue (`cause`): moved aside to `keptAs`, a new one started and used
        CannotMoveAside, // not a catalogue, and it could not be moved aside: `cause`
        Locked,          // another program kept it busy past the time allowed
        DiskFull,
        TooNew, // written by a newer program, of schema `version`: left as it is
        Failed, // anything else: `cause`
    };
    // Why, when the store itself knows; otherwise the system or SQLite said.
    enum class Cause {
        SystemSaid,        // the system's or SQLite's own words are in `reason` (none: it said nothing)
        FolderNotMade,     // the catalogue's folder cannot be made
        FolderNotWritable, // the catalogue's folder cannot be written
        NotAFile,          // a folder, FIFO, device or socket at its path, or what cannot be looked at
        NotACatalogue,     // a file that is no catalogue of this program's, or none at all
        WalWithoutFile,    // a write-ahead log left without its file
        NoSqliteDriver,    // Qt's SQLite driver is not installed
    };
    Kind kind = Kind::Done;
    Cause cause = Cause::SystemSaid;
    QString file;    // the catalogue's path
    QString reason;  // Cause::SystemSaid: the system's or SQLite's own words
    QString keptAs;  // Damaged: where the damaged file is now
    int version = 0; // TooNew: the file's schema version

    // The use went ahead (on a new file, after a damaged one was moved aside).
    bool done() const { return kind == Kind::Done || kind == Kind::Damaged; }
};

// A page of what a search found, newest first.
struct FoundLabels {
    std::vector<FoundLabel> labels;
    CatalogueStatus status;
};

struct OpenedLabel {
    std::optional<PrintedLabel> label; // none: deleted meanwhile, or status says why
    CatalogueStatus status;
};

class Catalogue {
public:
    virtual ~Catalogue() = default;
    // Keeps `label` (its id is the catalogue's to give) without making the
    // caller wait: `done` is called later, on the thread that made the
    // catalogue (the window's), with what became of it, unless `context`
    // has gone by then.
    virtual void record(const PrintedLabel& label, QObject* context, std::function<void(CatalogueStatus)> done) = 0;
    // At most `count` labels that `text` finds, newest first, recorded before
    // the label `before` (0: from the newest). A text of no words finds all.
    virtual FoundLabels search(const QString& text, qint64 before, int count) = 0;
    virtual OpenedLabel open(qint64 id) = 0;
    virtual CatalogueStatus remove(qint64 id) = 0;
};

// What the catalogue was being used for, as a message tells it.
enum class CatalogueUse { Recording, Reading, Deleting };

// The message the user is shown for `status` of a `use`; empty when it went
// as it should.
QString catalogueMessage(const CatalogueStatus& status, CatalogueUse use);

// "comment 3 'weekly backup'; file 'REPORT'": where a search found its words.
QString matchedText(const QList<Matched>& matched);

} // namespace quillet
