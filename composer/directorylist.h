#pragma once

#include <QByteArray>
#include <QIcon>
#include <QListWidget>

namespace quillet {

// A directory list: the ancestors of the current directory, from its volume's
// root down to itself (from "/" when the directory is not on that volume),
// then its subdirectories, sorted as listSubdirectories() gives them; a link
// to a directory is one. Double-click or Enter on one opens it. pathChanged()
// is emitted whenever the path changes, after the list shows the new path.
//
// Each row keeps the bytes of its directory's path, so a directory whose name
// is not UTF-8 opens as itself: encodedPath() is the path to read, path() is
// only for showing.
class DirectoryList final : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent);

    QString path() const { return path_; }
    QByteArray encodedPath() const { return encodedPath_; } // the bytes of path(), to read the directory by
    // Shows `directory`, whose ancestors are listed from `volumeRoot` down.
    void setPath(const QString& directory, const QString& volumeRoot);
    // Shows nothing at all: no volume could be read.
    void clearPath();
    // The files of the directory shown, read with its subdirectories, handed
    // over once (then empty), with the errno of reading it (0 when read).
    QStringList takeFiles(int* error);

signals:
    void pathChanged(const QString& path);

private:
    void showDirectory(const QByteArray& directory, const QByteArray& volumeRoot);
    void open(QListWidgetItem* item);

    // Looked up once: finding them in the icon theme costs more than
    // listing a small directory.
    QIcon openIcon_;
    QIcon closedIcon_;
    QString path_;
    QByteArray encodedPath_;
    QByteArray volumeRoot_;
    QStringList files_;
    int filesError_ = 0;
};

} // namespace quillet
