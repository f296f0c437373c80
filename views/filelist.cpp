// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/filelist.h"

#include "platform/directory.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QStringListModel>

namespace quillet {

FileList::FileList(QWidget* parent)
    : QListView(parent)
    , model_(new QStringListModel(this))
{
    setModel(model_);
    // With uniform sizes the view measures one row and lays out the rest by
    // arithmetic; it paints only the rows in sight.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileList::showFiles(const QByteArray& directory, QStringList files)
{
    path_ = QFile::decodeName(directory);
    order_.sort(files);
    // Resetting the model clears the selection: a new directory starts with
    // none, and an empty one keeps none.
    model_->setStringList(files);
    files.clear(); // the model holds the only copy now, before the freed memory is given back
    constexpr int bigDirectory = 10000;
    freedToReturn_ = model_->rowCount() >= bigDirectory;
    scrollToTop();
}

void FileList::doItemsLayout()
{
    QListView::doItemsLayout();
    // What a big directory's reading, sorting and laying out left freed
    // (and the list it replaced) would otherwise stay with the program;
    // given back once it is laid out, before it is drawn.
    if (freedToReturn_) {
        freedToReturn_ = false;
        returnFreedMemory();
    }
}

int FileList::count() const { return model_->rowCount(); }

int FileList::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void FileList::select(int index)
{
    const QModelIndex row = model_->index(index);
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
}

QString FileList::selectedFileName() const
{
    const int index = selectedIndex();
    return index < 0 ? QString() : model_->index(index).data().toString();
}

} // namespace quillet
