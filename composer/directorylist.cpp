#include "composer/directorylist.h"

#include "platform/directory.h"

#include <QDir>
#include <QFile>
#include <QStyle>
#include <utility>

namespace quillet {

namespace {

constexpr int pathRole = Qt::UserRole; // the directory's path as bytes

const QString fileSystemRoot = QStringLiteral("/");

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
    showDirectory(QFile::encodeName(cleaned), QFile::encodeName(root));
}

void DirectoryList::showDirectory(const QByteArray& directory, const QByteArray& volumeRoot)
{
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
    clear();
    QListWidgetItem* current = nullptr;
    for (const QByteArray& ancestor : std::as_const(chain)) {
        const QByteArray name = ancestor == volumeRoot ? ancestor : lastComponent(ancestor);
        current = new QListWidgetItem(openIcon_, QFile::decodeName(name), this);
        current->setData(pathRole, ancestor);
    }
    // One reading of the directory: its files are kept for the file list.
    DirectoryContents contents = readDirectory(directory);
    for (const Subdirectory& subdirectory : std::as_const(contents.subdirectories)) {
        auto* item = new QListWidgetItem(closedIcon_, subdirectory.displayName, this);
        item->setData(pathRole, childPath(directory, subdirectory.name));
    }
    setCurrentItem(current);
    files_ = std::move(contents.files);
    filesError_ = contents.error;

    volumeRoot_ = volumeRoot;
    if (directory != encodedPath_) {
        encodedPath_ = directory;
        path_ = QFile::decodeName(directory);
        emit pathChanged(path_);
    }
}

QStringList DirectoryList::takeFiles(int* error)
{
    if (error != nullptr) {
        *error = filesError_;
    }
    return std::exchange(files_, {});
}

void DirectoryList::clearPath()
{
    clear();
    files_.clear();
    filesError_ = 0;
    volumeRoot_.clear();
    if (!path_.isEmpty()) {
        path_.clear();
        encodedPath_.clear();
        emit pathChanged(path_);
    }
}

void DirectoryList::open(QListWidgetItem* item)
{
    const QByteArray target = item->data(pathRole).toByteArray();
    if (target != encodedPath_) {
        showDirectory(target, volumeRoot_);
    }
}

} // namespace quillet
