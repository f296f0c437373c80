// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/filecheck.h"

#include "paths/node.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace quillet {

namespace {

// Every SQLite file begins with these 16 bytes, its final NUL among them.
const QByteArray sqliteHeader("SQLite format 3", 16);

} // namespace

FileAt fileAt(const QString& path)
{
    const Node node = nodeAt(path);
    if (node.kind == NodeKind::Missing || node.kind == NodeKind::DanglingLink) {
        return {Header::Missing};
    }
    FileAt file{Header::NotAFile, node.device, node.inode};
    if (node.kind != NodeKind::File) {
        return file;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return file;
    }
    char head[16];
    const ssize_t read = ::read(fd, head, sizeof head);
    ::close(fd);
    if (read == 0) {
        file.header = Header::Empty;
    } else if (read > 0) {
        file.header = QByteArray(head, static_cast<qsizetype>(read)) == sqliteHeader ? Header::Sqlite : Header::Other;
    }
    return file;
}

// SQLite checkpoints the WAL into the file as the last connection to it
// closes, and then deletes the WAL by its name. Neither may happen to a file
// that is no longer the catalogue (moved, replaced, damaged), so that
// checkpoint is turned off first (SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, SQLite
// 3.16 on). Qt SQL has no call for it: it is found in the SQLite library
// the driver has loaded, and in no other.
void noCheckpointOnClose(void* connection)
{
    constexpr int dbConfigNoCheckpointOnClose = 1006;
    using DbConfig = int (*)(void*, int, ...);
    void* library = dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return;
    }
    if (auto config = reinterpret_cast<DbConfig>(dlsym(library, "sqlite3_db_config")); config != nullptr) {
        config(connection, dbConfigNoCheckpointOnClose, 1, nullptr);
    }
    dlclose(library);
}

QString asideName(const QString& path)
{
    const QString stem =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal")); ++n) {
        name = stem + QLatin1Char('-') + QString::number(n);
    }
    return name;
}

} // namespace quillet
