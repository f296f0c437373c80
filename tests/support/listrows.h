// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QStringList>

namespace quillet::testing {

// The rows a list shows, top to bottom, as a user reads them.
inline QStringList rowsOf(const QAbstractItemView* list)
{
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        rows += model->index(row, 0).data().toString();
    }
    return rows;
}

} // namespace quillet::testing
