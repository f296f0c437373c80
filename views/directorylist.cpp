// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/directorylist.h"

#include <QFile>
#include <QStyle>
#include <algorithm>

namespace quillet {

namespace {

constexpr int pathRole = Qt::UserRole; // the directory's path as bytes

// The directory holding `path`, a clean absolute path other than "/".
QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.first(slash);
}

QByteArray lastComponent(const QByteArray& path) { return path.sliced(path.lastIndexOf('/') + 1); }

} // namespace

DirectoryList::DirectoryList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Small icons keep the rows about as tall as the file list's, which
    // shows text alone (the style puts a margin of its own around an icon).
    setIconSize(QSize(16, 16));
    // Long names are cut short rather than scrolled sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideMiddle);
    // itemActivated covers a double-click (or a single one where the style
    // activates on single clicks) and Enter.
    connect(this, &QListWidget::itemActivated, this, &DirectoryList::open);
}

int DirectoryList::heightForRows(int rows) const
{
    // A row is as tall as its icon or its text, and the style's margin of
    // 2 px around it.
    const int row = std::max(iconSize().height(), fontMetrics().height()) + 2;
    return rows * row + 2 * frameWidth();
}

void DirectoryList::showDirectory(const QByteArray& directory, const QByteArray& volumeRoot,
                                  const QList<Subdirectory>& subdirectories)
{
    clear();
    encodedPath_ = directory;
    path_ = QFile::decodeName(directory);
    if (directory.isEmpty()) {
        return;
    }
    // The ancestors, from the volume's root down to the directory itself;
    // the walk ends because the root is one of them, "/" at the latest.
    QList<QByteArray> chain;
    for (QByteArray up = directory; up != volumeRoot && up != "/"; up = parentOf(up)) {
        chain.prepend(up);
    }
    chain.prepend(volumeRoot);

    // The two folder icons are looked up in the icon theme once, when first
    // shown: the lookup is slow, and a window that never picks files needs
    // neither.
    if (openIcon_.isNull()) {
        openIcon_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
        closedIcon_ = style()->standardIcon(QStyle::SP_DirIcon);
    }
    QListWidgetItem* current = nullptr;
    for (const QByteArray& ancestor : std::as_const(chain)) {
        const QByteArray name = ancestor == volumeRoot ? ancestor : lastComponent(ancestor);
        current = new QListWidgetItem(openIcon_, QFile::decodeName(name), this);
        current->setData(pathRole, ancestor);
    }
    for (const Subdirectory& subdirectory : subdirectories) {
        auto* item = new QListWidgetItem(closedIcon_, subdirectory.displayName, this);
        item->setData(pathRole, childPath(directory, subdirectory.name));
    }
    setCurrentItem(current);
}

void DirectoryList::open(QListWidgetItem* item)
{
    const QByteArray target = item->data(pathRole).toByteArray();
    if (target != encodedPath_) {
        emit opened(target);
    }
}

} // namespace quillet
