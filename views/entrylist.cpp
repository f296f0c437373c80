// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/entrylist.h"

namespace quillet {

EntryList::EntryList(QWidget* parent)
    : QListWidget(parent)
{
    setSortingEnabled(false); // the order is ours, see addEntry()
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void EntryList::addEntry(const QString& entry)
{
    int row = 0;
    while (row < count() && !order_.lessThan(entry, item(row)->text())) {
        ++row;
    }
    insertItem(row, entry);
}

bool EntryList::removeSelected()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return false;
    }
    // Taking the row moves the current item, and with it the selection, on
    // to the next entry; the selection is cleared after that.
    delete takeItem(row(selected.first()));
    clearSelection();
    return true;
}

} // namespace quillet
