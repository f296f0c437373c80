// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What is at a path, looked at without opening anything: opening a FIFO
// waits for a writer, for ever when none comes, and a device may do
// anything. Every file the user can put something else in place of (the
// settings, the printer options files, the catalogue, the disclaimer) is
// looked at first with nodeAt(), and only a File is opened; what each
// reader does with the other kinds is the reader's.

#include <QString>
#include <sys/types.h>

namespace quillet {

// What is at a path, following links.
enum class NodeKind {
    Missing, // nothing there
    File,    // a regular file, or a link to one
    Fifo,    // opening it would wait for a writer
    Device,  // a character or block device
    Directory,
    Socket,
    DanglingLink,
    LinkLoop,
    Unreachable, // cannot be looked at: a folder on the way cannot be searched, or is a file
};

struct Node {
    NodeKind kind = NodeKind::Missing;
    int error = 0;    // Unreachable: the system's error number (errno)
    dev_t device = 0; // which file it is, for a File
    ino_t inode = 0;
};

Node nodeAt(const QString& path);
inline NodeKind nodeKind(const QString& path) { return nodeAt(path).kind; }

// Something stands where a file is read that is not one and cannot be read
// as one: a FIFO, device, directory or socket, a loop of links or a link to
// nothing. Missing, File and Unreachable are not.
bool isNotAFile(NodeKind kind);

// Such a thing at `path`, as every message that tells of it takes it.
struct NotAFile {
    QString path;
    NodeKind kind = NodeKind::Fifo;
    friend bool operator==(const NotAFile&, const NotAFile&) = default;
};

// Whether the regular file at `path` (or at the end of its links) may be
// written, or the folder at `path` written into. Root may write anywhere, so
// the mode decides too: a file or folder without a write bit is one its owner
// meant to keep as it is.
bool isWritableFile(const QString& path);
bool isWritableFolder(const QString& path);

} // namespace quillet
