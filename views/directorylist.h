// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/directory.h"

#include <QByteArray>
#include <QIcon>
#include <QListWidget>

namespace quillet {

// A directory list: the ancestors of the directory shown, from its volume's
// root down to itself, then its subdirectories as the reader gives them; a
// link to a directory is one. It reads nothing itself: the window reads the
// directory once and gives it the subdirectories. Double-click or Enter on a
// row other than the directory shown emits opened(), and the list stays as
// it is until the window shows what was opened; showing never signals.
//
// Each row keeps the bytes of its directory's path, so a directory whose name
// is not UTF-8 opens as itself: encodedPath() is the path to read, path() is
// only for showing.
class DirectoryList final : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent);

    // The height that shows `rows` rows whole, in the list's font.
    int heightForRows(int rows) const;

    QString path() const { return path_; }
    QByteArray encodedPath() const { return encodedPath_; } // the bytes of path(), to read the directory by
    // Shows `directory` (a clean absolute path, as bytes) with its
    // ancestors listed from `volumeRoot` down, which holds it, then its
    // `subdirectories`. An empty `directory` shows nothing at all: no volume
    // could be read.
    void showDirectory(const QByteArray& directory, const QByteArray& volumeRoot,
                       const QList<Subdirectory>& subdirectories);

signals:
    void opened(const QByteArray& directory);

private:
    void open(QListWidgetItem* item);

    // Looked up once: finding them in the icon theme costs more than
    // listing a small directory.
    QIcon openIcon_;
    QIcon closedIcon_;
    QString path_;
    QByteArray encodedPath_;
};

} // namespace quillet
