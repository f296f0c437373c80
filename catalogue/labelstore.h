// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One catalogue file through one connection of Qt SQL's SQLite driver, used
// from one thread (SqliteCatalogue gives it one of its own). Every use first
// makes the file ready, in this order:
//   - a connection already open is kept while the file at the path is still
//     the one it opened and still begins as an SQLite file does; one whose
//     file was moved or replaced is closed, leaving every file alone;
//   - the folder is made, and must be one that can be written;
//   - a file there that is not a catalogue (an empty one among them) is
//     moved aside (kept, renamed with the date and time) and a new one
//     started; a new one is made whole before it takes its place;
//   - a file of a newer schema than this program knows is left untouched;
//   - the connection is set to WAL with full syncing, so two programs use the
//     file at once and a label is kept whole or not at all, whatever stops
//     the program; it waits for another program's write up to a time.
// A file SQLite finds damaged during a use is moved aside the same way and
// the use runs once more on a new one.

#include "catalogue/catalogue.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <sys/types.h>
#include <vector>

class QSqlError;
class QSqlQuery;

namespace quillet {

struct StoreOptions {
    int busyTimeoutMs = 3000; // how long a use waits for another program's write
    bool fullText = true;     // searches use the FTS5 index where SQLite has it, else LIKE
    int maxPages = 0;         // the file grows to at most this many pages; 0: as far as the disk allows
};

class LabelStore {
public:
    // The schema this program writes (PRAGMA user_version).
    static constexpr int schemaVersion = 1;

    LabelStore(QString path, StoreOptions options);
    ~LabelStore();
    LabelStore(const LabelStore&) = delete;
    LabelStore& operator=(const LabelStore&) = delete;

    // `labels` in one transaction, all or none; the ids are the catalogue's.
    // The program records each label printed as it is taken, one a
    // transaction; a benchmark fills a catalogue thousands at a time.
    CatalogueStatus record(const std::vector<PrintedLabel>& labels);
    FoundLabels search(const QString& text, qint64 before, int count);
    OpenedLabel open(qint64 id);
    CatalogueStatus remove(qint64 id);

    // Whether searches use the full-text index; known once the file is open.
    bool fullText() const { return fullText_; }

    // The statement search() runs for these arguments, on the full-text
    // index or with LIKE, and its values in the order of its placeholders:
    // a benchmark runs it through SQLite alone to compare.
    struct Query {
        QString sql;
        QVariantList values;
    };
    static Query searchQuery(const QStringList& words, qint64 before, int count, bool fullText);

private:
    struct Opened {
        CatalogueStatus status;
        int version = 0;
    };
    CatalogueStatus ready();
    CatalogueStatus openFile();
    // A new, empty catalogue at the path.
    CatalogueStatus makeFile();
    // A connection of this store's, not yet opened; false without the driver.
    bool addConnection();
    Opened connect(const QString& file);
    CatalogueStatus configure();
    CatalogueStatus createSchema();
    // Indexes the labels that a program without the full-text index recorded.
    CatalogueStatus indexMissing();
    // Closes the connection without writing anything more to the file, so a
    // file that is no longer the catalogue stays as it was left.
    void closeQuietly();
    void close();
    // Moves the file (and its WAL and shared memory) aside, under a name of
    // its own beside it: `found` (Damaged, with its cause) and where it is kept.
    CatalogueStatus setAside(const CatalogueStatus& found);
    CatalogueStatus openAfterSettingAside(const CatalogueStatus& found);
    CatalogueStatus statusOf(const QSqlError& error) const;
    // Of this store's file: `kind`, and the system's own words for it.
    CatalogueStatus status(CatalogueStatus::Kind kind, const QString& reason = {}) const;
    CatalogueStatus status(CatalogueStatus::Kind kind, CatalogueStatus::Cause cause) const;
    // Runs `use` on a ready file; a file SQLite finds damaged on the way is
    // set aside and `use` runs once more.
    template <typename Use>
    CatalogueStatus withFile(const Use& use);

    // The statements, on an open file.
    CatalogueStatus insert(const std::vector<PrintedLabel>& labels);
    FoundLabels find(const QStringList& words, qint64 before, int count);
    OpenedLabel read(qint64 id);
    CatalogueStatus erase(qint64 id);

    struct Prepared;
    struct PreparedFree {
        void operator()(Prepared* prepared) const;
    };
    // Runs `sql` as a statement prepared once: the statement, before its
    // first row, or null with failed_ saying why.
    QSqlQuery* prepared(const Query& sql);

    QString path_;
    StoreOptions options_;
    std::unique_ptr<Prepared, PreparedFree> prepared_; // while the connection is open
    CatalogueStatus failed_;
    QString connection_; // the name of this store's connection, once open
    bool fullText_ = false;
    dev_t device_ = 0; // the file the connection opened
    ino_t inode_ = 0;
};

} // namespace quillet
