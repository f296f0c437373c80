#pragma once

#include <QListView>

class QStringListModel;

namespace quillet {

// The files of one directory, sorted, one selectable. Big directories are
// shown through a string model with uniform item sizes, so 100,000 names fill
// it without freezing the window.
class FileList final : public QListView {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent);

    void setPath(const QString& directory); // an empty path shows no files
    QString path() const { return path_; }

    int count() const;
    QStringList fileNames() const;
    int selectedIndex() const; // -1 without a selection
    void select(int index);
    QString selectedFileName() const; // empty without a selection

private:
    QStringListModel* model_ = nullptr;
    QString path_;
};

} // namespace quillet
