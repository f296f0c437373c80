// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/readingorder.h"

#include <QByteArray>
#include <QListView>

class QStringListModel;

namespace quillet {

// The files of one directory in reading order (as the entry list sorts), one
// selectable. Big directories are shown through a string model with uniform
// item sizes, so 100,000 names fill it without freezing the window, and the
// memory their reading and sorting built and freed again is given back to
// the system once the list is laid out.
//
// It reads nothing itself: the window reads the directory once and gives it
// the files (none for a directory that could not be read; the picker tells
// why).
class FileList final : public QListView {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent);

    // Shows `files` (in any order) as those of `directory`, by its bytes
    // (empty: no directory at all).
    void showFiles(const QByteArray& directory, QStringList files);
    QString path() const { return path_; }

    int count() const;
    int selectedIndex() const; // -1 without a selection
    void select(int index);
    QString selectedFileName() const; // empty without a selection

    // Lays the rows out, then hands back what the reading of a big
    // directory left freed.
    void doItemsLayout() override;

private:
    QStringListModel* model_ = nullptr;
    ReadingOrder order_;
    QString path_;
    bool freedToReturn_ = false; // a big directory shown, not laid out yet
};

} // namespace quillet
