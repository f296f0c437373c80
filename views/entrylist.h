// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/readingorder.h"

#include <QListWidget>

namespace quillet {

// The list of entries, kept sorted by itself in reading order.
class EntryList final : public QListWidget {
    Q_OBJECT
public:
    explicit EntryList(QWidget* parent);

    void addEntry(const QString& entry);
    // Removes the selected entry, if any, and leaves none selected, so that
    // a second Remove removes nothing. Says whether one was removed.
    bool removeSelected();

private:
    ReadingOrder order_;
};

} // namespace quillet
