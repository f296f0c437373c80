// SPDX-License-Identifier: GPL-3.0-or-later
#include "paths/node.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

// Whether `path` is a `type` (S_IFREG, S_IFDIR) that its mode and the
// system both let this process use in `access` (W_OK ...).
bool isWritable(const QString& path, mode_t type, int access)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat node {};
    // stat() follows links, so a link is judged by its target. A mode of 0444 has no bit in common
    // with 0222 and fails here even for root, whom faccessat() would let through; AT_EACCESS makes
    // that call test the effective IDs rather than the real ones.
    return stat(name.constData(), &node) == 0 && (node.st_mode & S_IFMT) == type
           && (node.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0
           && faccessat(AT_FDCWD, name.constData(), access, AT_EACCESS) == 0;
}

} // namespace

Node nodeAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    // lstat() does not follow a final link, so ENOENT here means the name itself is absent, while
    // ENOENT from stat() below means a link whose target is absent. A file used as a folder on the
    // way gives ENOTDIR, hence Unreachable.
    if (lstat(name.constData(), &link) != 0) {
        const int error = errno;
        return {error == ENOENT ? NodeKind::Missing : NodeKind::Unreachable, error};
    }
    struct stat target {};
    if (stat(name.constData(), &target) != 0) {
        const int error = errno;
        switch (error) {
        case ELOOP: return {NodeKind::LinkLoop, error};
        case ENOENT: return {NodeKind::DanglingLink, error};
        default: return {NodeKind::Unreachable, error};
        }
    }
    // Device is the fallback: character and block devices match none of the tests below and keep
    // it.
    Node node{NodeKind::Device, 0, target.st_dev, target.st_ino};
    if (S_ISREG(target.st_mode)) {
        node.kind = NodeKind::File;
    } else if (S_ISFIFO(target.st_mode)) {
        node.kind = NodeKind::Fifo;
    } else if (S_ISDIR(target.st_mode)) {
        node.kind = NodeKind::Directory;
    } else if (S_ISSOCK(target.st_mode)) {
        node.kind = NodeKind::Socket;
    }
    return node;
}

bool isNotAFile(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Fifo:
    case NodeKind::Device:
    case NodeKind::Directory:
    case NodeKind::Socket:
    case NodeKind::DanglingLink:
    case NodeKind::LinkLoop: return true;
    case NodeKind::Missing:
    case NodeKind::File:
    case NodeKind::Unreachable: break;
    }
    return false;
}

bool isWritableFile(const QString& path) { return isWritable(path, S_IFREG, W_OK); }

// Adding an entry to a folder takes search permission as well as write, hence X_OK.
bool isWritableFolder(const QString& path) { return isWritable(path, S_IFDIR, W_OK | X_OK); }

} // namespace quillet
