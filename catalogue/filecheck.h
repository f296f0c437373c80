// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue's file as the system sees it, looked at and moved without
// SQLite: what is at its path and how it begins, the name a damaged file is
// kept under, and closing a connection without writing to its file again.

#include <QString>
#include <sys/types.h>

namespace quillet {

enum class Header {
    Missing,  // nothing there, or a link to nothing
    Empty,    // a regular file of no bytes: SQLite starts a new catalogue in it
    Sqlite,   // a regular file that begins as every SQLite file does
    Other,    // a regular file that does not: no catalogue
    NotAFile, // a folder, FIFO, device or socket, a loop of links, or what cannot be read
};

struct FileAt {
    Header header = Header::Missing;
    dev_t device = 0; // which file it is, for a regular file
    ino_t inode = 0;
};

// What is at `path` (nodeAt()) and how it begins. Every use of the
// catalogue looks, so it is a few system calls.
FileAt fileAt(const QString& path);

// A free name beside `path` for it as a damaged file:
// labels.sqlite.damaged-20261220-1530, then -2, -3 ... within the minute.
QString asideName(const QString& path);

// Turns off, for the SQLite connection `connection` (an sqlite3*), the
// checkpoint of its last close.
void noCheckpointOnClose(void* connection);

} // namespace quillet
