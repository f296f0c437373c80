#include "directorylist.h"

#include "directory.h"

#include <QDir>
#include <QStyle>

namespace quillet {

namespace {
constexpr int pathRole = Qt::UserRole;
}

DirectoryList::DirectoryList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, &DirectoryList::open);
}

void DirectoryList::setPath(const QString& directory, const QString& volumeRoot)
{
    const QString cleaned = QDir::cleanPath(directory);
    const QString root = QDir::cleanPath(volumeRoot);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);

    clear();
    // The ancestors, from the volume's root down to the directory itself.
    QStringList chain{cleaned};
    for (QString up = cleaned; up != root && up != QLatin1String("/") && up.startsWith(root);) {
        up = QFileInfo(up).path();
        chain.prepend(up);
    }
    QListWidgetItem* current = nullptr;
    for (const QString& ancestor : std::as_const(chain)) {
        const QString name = ancestor == root ? ancestor : QFileInfo(ancestor).fileName();
        current = new QListWidgetItem(openIcon, name, this);
        current->setData(pathRole, ancestor);
    }
    const QString base = cleaned.endsWith(QLatin1Char('/')) ? cleaned : cleaned + QLatin1Char('/');
    for (const QString& subdirectory : listSubdirectories(cleaned)) {
        auto* item = new QListWidgetItem(closedIcon, subdirectory, this);
        item->setData(pathRole, base + subdirectory);
    }
    setCurrentItem(current);

    volumeRoot_ = root;
    if (cleaned != path_) {
        path_ = cleaned;
        emit pathChanged(path_);
    }
}

void DirectoryList::clearPath()
{
    clear();
    volumeRoot_.clear();
    if (!path_.isEmpty()) {
        path_.clear();
        emit pathChanged(path_);
    }
}

void DirectoryList::open(QListWidgetItem* item)
{
    const QString target = item->data(pathRole).toString();
    if (target != path_) {
        setPath(target, volumeRoot_);
    }
}

} // namespace quillet
