// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue in the user's data folder: one SQLite file
// ($XDG_DATA_HOME/Quillet/labels.sqlite) that every window of the user's
// shares. A catalogue does nothing until it is first used, so the program
// starts as fast without it. It then uses the file through two connections:
//   - recording, on a thread of its own that the first label starts: the
//     window never waits for a label to be written, nor for another program
//     that holds the file;
//   - searching, opening and deleting, on the thread that made the
//     catalogue (the window's), which waits for their answer: in WAL a
//     reader never waits for a writer, so a search answers within a
//     keystroke while a label is being written.

#include "catalogue/catalogue.h"
#include "catalogue/labelstore.h"

#include <QObject>
#include <QString>
#include <memory>

class QThread;

namespace quillet {

// Where the catalogue is kept: labels.sqlite in the folder named after the
// program in the user's data folder.
QString cataloguePath();

class SqliteCatalogue final : public Catalogue {
public:
    explicit SqliteCatalogue(QString path = cataloguePath(), StoreOptions options = {});
    // Waits for every label given to be recorded.
    ~SqliteCatalogue() override;
    SqliteCatalogue(const SqliteCatalogue&) = delete;
    SqliteCatalogue& operator=(const SqliteCatalogue&) = delete;

    void record(const PrintedLabel& label, QObject* context, std::function<void(CatalogueStatus)> done) override;
    FoundLabels search(const QString& text, qint64 before, int count) override;
    OpenedLabel open(qint64 id) override;
    CatalogueStatus remove(qint64 id) override;

    // Runs `work` on the recording thread with its connection, after every
    // label given so far, and waits for it.
    void withRecorder(const std::function<void(LabelStore&)>& work);

private:
    QObject* recorderThread();
    LabelStore& reader();

    QString path_;
    StoreOptions options_;
    QObject replies_; // on the thread that made the catalogue, where every `done` is called
    std::unique_ptr<LabelStore> reader_;
    std::unique_ptr<QThread> thread_; // started by the first label
    QObject* worker_ = nullptr;       // lives on thread_, as the recorder does
    std::unique_ptr<LabelStore> recorder_;
};

} // namespace quillet
