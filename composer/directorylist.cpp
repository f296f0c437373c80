#include "directorylist.h"

#include "directory.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace quillet {

namespace {

constexpr int pathRole = Qt::UserRole;

const QString fileSystemRoot = QStringLiteral("/");

} // namespace

DirectoryList::DirectoryList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // itemActivated covers a double-click (or a single one where the style
    // activates on single clicks) and Enter.
    connect(this, &QListWidget::itemActivated, this, &DirectoryList::open);
}

void DirectoryList::setPath(const QString& directory, const QString& volumeRoot)
{
    const QString cleaned = QDir::cleanPath(QDir(directory).absolutePath());
    QString root = QDir::cleanPath(QDir(volumeRoot).absolutePath());
    if (!isWithin(cleaned, root)) {
        root = fileSystemRoot; // not on that volume: show the whole chain
    }

    // The ancestors, from the volume's root down to the directory itself;
    // the walk ends because root is one of them.
    QStringList chain;
    for (QString up = cleaned; up != root; up = QFileInfo(up).path()) {
        chain.prepend(up);
    }
    chain.prepend(root);

    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);
    clear();
    QListWidgetItem* current = nullptr;
    for (const QString& ancestor : std::as_const(chain)) {
        const QString name = ancestor == root ? ancestor : QFileInfo(ancestor).fileName();
        current = new QListWidgetItem(openIcon, name, this);
        current->setData(pathRole, ancestor);
    }
    const QString base = cleaned == fileSystemRoot ? cleaned : cleaned + QLatin1Char('/');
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
