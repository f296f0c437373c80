#pragma once

#include <QListWidget>

namespace quillet {

// A directory list: the ancestors of the current directory, from its volume's
// root down to itself (from "/" when the directory is not on that volume),
// then its subdirectories, sorted as listSubdirectories() gives them; a link
// to a directory is one. Double-click or Enter on one opens it. pathChanged()
// is emitted whenever the path changes, after the list shows the new path.
class DirectoryList final : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent);

    QString path() const { return path_; }
    // Shows `directory`, whose ancestors are listed from `volumeRoot` down.
    void setPath(const QString& directory, const QString& volumeRoot);
    // Shows nothing at all: no volume could be read.
    void clearPath();

signals:
    void pathChanged(const QString& path);

private:
    void open(QListWidgetItem* item);

    QString path_;
    QString volumeRoot_;
};

} // namespace quillet
