// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace quillet {

// Reading a directory for the window's directory and file lists.
//
// readDirectory() reads the directory once with readdir, taking each entry's
// type from the directory itself and asking the file system (fstatat) only
// for symbolic links and for file systems that leave the type unknown; no
// per-file object is built, so 100,000 names are read in a few milliseconds.
//
// - A directory is named by its bytes as the file system holds them
//   (QFile::encodeName of a path the user typed); names that are not UTF-8
//   survive only as bytes, so what is listed is opened by its bytes.
// - A symbolic link counts as what it points to: a link to a regular file is
//   a file, a link to a directory is a directory, a dangling link is neither.
//   Devices, pipes and sockets are neither.
// - Hidden entries (a name starting with a dot, "." and ".." among them) are
//   left out.
// - Subdirectories are sorted by their bytes, which for UTF-8 is code point
//   order; files come in the directory's own order, for the file list sorts
//   them its way. Names are decoded as Qt decodes file names
//   (QFile::decodeName); bytes that are not UTF-8 show as replacement
//   characters.
// - A directory that cannot be read (missing, not a directory, no
//   permission, device gone) gives empty lists and its errno in `error`; a
//   directory that was read gives 0 there.

// A subdirectory: its name as stored, to open it by, and as shown.
struct Subdirectory {
    QByteArray name;
    QString displayName;
};

// Both at once, from one reading of the directory.
struct DirectoryContents {
    QList<Subdirectory> subdirectories; // sorted
    QStringList files;                  // regular files only, in the directory's own order
    int error = 0;
};
DirectoryContents readDirectory(const QByteArray& directory);

// Hands the memory that reading and sorting a big directory built and freed
// again back to the system. The allocator keeps freed memory for later
// allocations, and from a big directory that is several times what its
// names need; nothing later asks for that much again.
void returnFreedMemory();

// `directory` and `name` joined by one slash, as bytes: "/" and "a" give "/a".
QByteArray childPath(const QByteArray& directory, const QByteArray& name);

// Whether `path` is `directory` or lies below it, both clean absolute paths:
// "/media/usb/docs" is within "/media/usb", "/media/usb2" is not.
inline bool isWithin(QStringView path, QStringView directory)
{
    if (directory == u"/") {
        return path.startsWith(u'/');
    }
    return path.startsWith(directory) && (path.size() == directory.size() || path.at(directory.size()) == u'/');
}

// The volume among `volumes` (clean absolute mount points) that holds `path`:
// the deepest one it lies within, "/" when none is listed.
inline QString volumeOf(QStringView path, const QStringList& volumes)
{
    QString best = QStringLiteral("/");
    for (const QString& volume : volumes) {
        if (isWithin(path, volume) && volume.size() > best.size()) {
            best = volume;
        }
    }
    return best;
}

} // namespace quillet
