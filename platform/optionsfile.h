// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's printer options file (~/.cups/lpoptions), written by our own
// writer: libcups rewrites the whole file in place from what it understood of
// it, so a kill midway leaves it cut short, and lines for printers the server
// does not list now, and comments, are lost.
//
// The file is read as lines. A line "Dest NAME[/INSTANCE] options" or
// "Default NAME[/INSTANCE] options" (the user's default) holds a
// destination's options, each "name", "name=value", "name='a value'",
// "name=\"a value\"" or "name={...}", separated by blanks; every other line
// (comments, anything not understood) is kept as it is.
//   file bytes -> withOptions() -> new bytes -> replaceOptionsFile()
// A change rewrites only the lines of the destination it names, keeping its
// other options as they were written and in their order; every other line
// keeps every byte. The new file replaces the old one whole, by a rename, or
// nothing is written.

#include "paths/node.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace quillet {

// One option to set, or with no value to remove.
struct OptionChange {
    QByteArray name;
    std::optional<QByteArray> value;
};

// `file` with `changes` made to the options of `destination` ("name" or
// "name/instance", matched as libcups matches them, without regard to case).
// An option set is written on the destination's last line (the one libcups
// reads last, so the one that counts) and removed from its earlier ones; a
// destination without a line gets a "Dest" line at the end, unless nothing
// is set. A line left with no options stays, since an instance or the
// default lives in the file only.
QByteArray withOptions(const QByteArray& file, const QString& destination, const QList<OptionChange>& changes);

// The options of `destination` in `file` as libcups reads them (a later line
// overriding an earlier one), values unquoted: the options a user set for a
// printer, told apart from those the print server gives every job.
QMap<QByteArray, QByteArray> optionsIn(const QByteArray& file, const QString& destination);

// What became of writing the options file.
struct OptionsFileWrite {
    enum class Status {
        Written,
        NotAFile, // `kind` says what is there instead; nothing was changed
        ReadOnly, // a regular file that is not to be written
        Failed,   // opening, writing or renaming failed: `error` says why; the old file is as it was
    };
    Status status = Status::Written;
    NodeKind kind = NodeKind::File;
    QString path;
    QString error;
};

// Replaces the file at `path` with `content`, whole or not at all: a new file
// beside it, renamed over it. A link is written through only into a regular
// file the user may write (the link stays a link); anything else at the path
// (a FIFO, a device, a directory, a dangling link, a loop) is left alone.
// Missing folders on the way are made, private to the user.
OptionsFileWrite replaceOptionsFile(const QString& path, const QByteArray& content);

} // namespace quillet
