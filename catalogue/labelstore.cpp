// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue file's life: opening it, checking it is still the file
// opened, setting a damaged one aside, closing it; and what each SQLite
// failure means. The statements themselves are in labelrecords.cpp.

#include "catalogue/labelstore.h"

#include "catalogue/filecheck.h"
#include "catalogue/searchtext.h"
#include "paths/node.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace quillet {

namespace {

using Kind = CatalogueStatus::Kind;
using Cause = CatalogueStatus::Cause;

// SQLite's primary result codes, as the driver reports them.
enum SqliteCode : int {
    SqlitePerm = 3,
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteReadOnly = 8,
    SqliteCorrupt = 11,
    SqliteFull = 13,
    SqliteCantOpen = 14,
    SqliteNotADatabase = 26,
};

} // namespace

LabelStore::LabelStore(QString path, StoreOptions options)
    : path_(std::move(path))
    , options_(options)
{
}

LabelStore::~LabelStore() { close(); }

CatalogueStatus LabelStore::status(Kind kind, const QString& reason) const
{
    CatalogueStatus status;
    status.kind = kind;
    status.file = path_;
    status.reason = reason;
    return status;
}

CatalogueStatus LabelStore::status(Kind kind, Cause cause) const
{
    CatalogueStatus status = this->status(kind);
    status.cause = cause;
    return status;
}

CatalogueStatus LabelStore::statusOf(const QSqlError& error) const
{
    const QString reason = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    // Extended codes carry the primary one in their low byte.
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SqliteBusy:
    case SqliteLocked: return status(Kind::Locked, reason);
    case SqliteFull: return status(Kind::DiskFull, reason);
    case SqliteCorrupt:
    case SqliteNotADatabase: return status(Kind::Damaged, reason); // found, not yet set aside
    case SqlitePerm:
    case SqliteReadOnly:
    case SqliteCantOpen: return status(Kind::CannotOpen, reason);
    default: return status(Kind::Failed, reason);
    }
}

CatalogueStatus LabelStore::ready()
{
    if (!connection_.isEmpty()) {
        const FileAt file = fileAt(path_);
        const bool same = file.header != Header::Missing && file.device == device_ && file.inode == inode_;
        if (same && file.header == Header::Sqlite) {
            return status(Kind::Done);
        }
        if (!same) {
            // Moved, deleted or replaced by another file (perhaps by this
            // program's other connection, setting a damaged one aside):
            // closing must neither write into the file it opened nor
            // delete a WAL by the name that may now be the new file's.
            closeQuietly();
            return openFile();
        }
        // Written over where it lies: what is there now is no catalogue.
        closeQuietly();
        return openAfterSettingAside(status(Kind::Damaged, Cause::NotACatalogue));
    }
    return openFile();
}

CatalogueStatus LabelStore::openAfterSettingAside(const CatalogueStatus& found)
{
    const CatalogueStatus aside = setAside(found);
    if (!aside.done()) {
        return aside;
    }
    const CatalogueStatus opened = openFile();
    return opened.kind == Kind::Done ? aside : opened;
}

CatalogueStatus LabelStore::openFile()
{
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        return status(Kind::CannotOpen, Cause::FolderNotMade);
    }
    if (!isWritableFolder(folder)) {
        return status(Kind::CannotOpen, Cause::FolderNotWritable);
    }
    switch (fileAt(path_).header) {
    case Header::NotAFile: return status(Kind::CannotOpen, Cause::NotAFile);
    case Header::Other:
    case Header::Empty: return openAfterSettingAside(status(Kind::Damaged, Cause::NotACatalogue));
    case Header::Missing:
        // A WAL left without its file would be read into the new one.
        if (QFileInfo::exists(path_ + QStringLiteral("-wal"))) {
            return openAfterSettingAside(status(Kind::Damaged, Cause::WalWithoutFile));
        }
        if (const CatalogueStatus made = makeFile(); made.kind != Kind::Done) {
            return made;
        }
        break;
    case Header::Sqlite: break;
    }

    if (!addConnection()) {
        return status(Kind::CannotOpen, Cause::NoSqliteDriver);
    }
    const Opened opened = connect(path_);
    if (opened.status.kind != Kind::Done || opened.version > schemaVersion) {
        closeQuietly();
        if (opened.status.kind == Kind::Damaged) {
            return openAfterSettingAside(opened.status);
        }
        if (opened.status.kind != Kind::Done) {
            return opened.status;
        }
        CatalogueStatus newer = status(Kind::TooNew);
        newer.version = opened.version;
        return newer;
    }
    CatalogueStatus made = configure();
    if (made.kind == Kind::Done && opened.version == 0) {
        made = createSchema();
    }
    if (made.kind == Kind::Done) {
        made = indexMissing();
    }
    if (made.kind != Kind::Done) {
        closeQuietly();
        return made;
    }
    const FileAt file = fileAt(path_);
    device_ = file.device;
    inode_ = file.inode;
    return made;
}

bool LabelStore::addConnection()
{
    static std::atomic<int> connections{0};
    connection_ = QStringLiteral("quillet-catalogue-%1").arg(++connections);
    if (!QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_).isValid()) {
        close();
        return false;
    }
    return true;
}

CatalogueStatus LabelStore::makeFile()
{
    // Made whole under a name of its own (in WAL, with its schema, its WAL
    // written back into it) and then linked into place: no connection, of
    // this program or another, ever opens a catalogue that is still empty,
    // where SQLite would take another connection's WAL for a stray one.
    // Whoever links first has made it; the others open theirs.
    static std::atomic<int> made{0};
    const QString making = path_ + QStringLiteral(".new-%1-%2").arg(getpid()).arg(++made);
    const auto removeMaking = [&making] {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile::remove(making + suffix);
        }
    };
    if (!addConnection()) {
        return status(Kind::CannotOpen, Cause::NoSqliteDriver);
    }
    CatalogueStatus result = connect(making).status;
    for (const auto& step : {&LabelStore::configure, &LabelStore::createSchema, &LabelStore::indexMissing}) {
        if (result.kind == Kind::Done) {
            result = (this->*step)();
        }
    }
    close();
    const QByteArray from = QFile::encodeName(making);
    const QByteArray to = QFile::encodeName(path_);
    // A file system without hard links has the file renamed into place instead.
    const bool linked = result.kind == Kind::Done
                        && (link(from.constData(), to.constData()) == 0 || errno == EEXIST
                            || (!QFileInfo::exists(path_) && std::rename(from.constData(), to.constData()) == 0));
    if (result.kind == Kind::Done && !linked) {
        result = status(Kind::CannotOpen, QString::fromLocal8Bit(std::strerror(errno)));
    }
    removeMaking();
    result.file = path_;
    return result;
}

LabelStore::Opened LabelStore::connect(const QString& file)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.setDatabaseName(file);
    if (!db.open()) {
        return {statusOf(db.lastError()), 0};
    }
    // The version is read before anything is written, so that a newer file
    // is left exactly as it is.
    // Both in one statement, so one snapshot: another window making the
    // schema meanwhile (its tables and version in one transaction) is seen
    // either not at all or whole, never as tables without a version.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_master)"))
        || !query.next()) {
        return {statusOf(query.lastError()), 0};
    }
    const int version = query.value(0).toInt();
    // Version 0 is a new file, or another program's tables.
    if (version == 0 && query.value(1).toInt() > 0) {
        return {status(Kind::Damaged, Cause::NotACatalogue), 0};
    }
    return {status(Kind::Done), version};
}

CatalogueStatus LabelStore::configure()
{
    const QString settings[] = {
        QStringLiteral("PRAGMA busy_timeout = %1").arg(options_.busyTimeoutMs),
        QStringLiteral("PRAGMA journal_mode = WAL"),
        QStringLiteral("PRAGMA synchronous = FULL"),
        options_.maxPages > 0 ? QStringLiteral("PRAGMA max_page_count = %1").arg(options_.maxPages) : QString(),
    };
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    for (const QString& setting : settings) {
        if (!setting.isEmpty() && !query.exec(setting)) {
            return statusOf(query.lastError());
        }
    }
    return status(Kind::Done);
}

void LabelStore::closeQuietly()
{
    if (connection_.isEmpty()) {
        return;
    }
    {
        const QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
            handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            noCheckpointOnClose(*static_cast<void* const*>(handle.constData()));
        }
    }
    close();
}

void LabelStore::close()
{
    prepared_.reset();
    if (connection_.isEmpty()) {
        return;
    }
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
}

CatalogueStatus LabelStore::setAside(const CatalogueStatus& found)
{
    const QString aside = asideName(path_);
    // Its WAL and shared memory go with it, so that neither is read as a new
    // file's, and SQLite finds them beside it.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!QFileInfo::exists(path_ + suffix)) {
            continue;
        }
        if (std::rename(QFile::encodeName(path_ + suffix).constData(), QFile::encodeName(aside + suffix).constData())
                != 0
            && suffix.isEmpty()) {
            return status(Kind::CannotMoveAside, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    CatalogueStatus moved = found;
    moved.keptAs = aside;
    return moved;
}

template <typename Use>
CatalogueStatus LabelStore::withFile(const Use& use)
{
    const CatalogueStatus opened = ready();
    if (!opened.done()) {
        return opened;
    }
    CatalogueStatus used = use();
    if (used.kind == Kind::Damaged && used.keptAs.isEmpty()) {
        closeQuietly();
        const CatalogueStatus aside = openAfterSettingAside(used);
        if (!aside.done()) {
            return aside;
        }
        used = use();
        return used.kind == Kind::Done ? aside : used;
    }
    return used.kind == Kind::Done ? opened : used;
}

CatalogueStatus LabelStore::record(const std::vector<PrintedLabel>& labels)
{
    return withFile([&] { return insert(labels); });
}

FoundLabels LabelStore::search(const QString& text, qint64 before, int count)
{
    FoundLabels found;
    const QStringList words = searchWords(text);
    found.status = withFile([&] {
        found = find(words, before, count);
        return found.status;
    });
    return found;
}

OpenedLabel LabelStore::open(qint64 id)
{
    OpenedLabel opened;
    opened.status = withFile([&] {
        opened = read(id);
        return opened.status;
    });
    return opened;
}

CatalogueStatus LabelStore::remove(qint64 id)
{
    return withFile([&] { return erase(id); });
}

} // namespace quillet
