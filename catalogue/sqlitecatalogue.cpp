// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/sqlitecatalogue.h"

#include <QPointer>
#include <QStandardPaths>
#include <QThread>

namespace quillet {

QString cataloguePath()
{
    // Beside the data of the program's name, not in AppDataLocation, which
    // names the organisation and then the program (Quillet/Quillet).
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Quillet/labels.sqlite");
}

SqliteCatalogue::SqliteCatalogue(QString path, StoreOptions options)
    : path_(std::move(path))
    , options_(options)
{
}

SqliteCatalogue::~SqliteCatalogue()
{
    if (thread_ != nullptr) {
        // Queued after every label given, so each is recorded first; the
        // connection closes on the thread that opened it.
        withRecorder([this](LabelStore&) { recorder_.reset(); });
        thread_->quit();
        thread_->wait();
        delete worker_;
    }
}

QObject* SqliteCatalogue::recorderThread()
{
    if (thread_ == nullptr) {
        thread_ = std::make_unique<QThread>();
        thread_->setObjectName(QStringLiteral("catalogue"));
        worker_ = new QObject;
        worker_->moveToThread(thread_.get());
        thread_->start();
    }
    return worker_;
}

LabelStore& SqliteCatalogue::reader()
{
    if (reader_ == nullptr) {
        reader_ = std::make_unique<LabelStore>(path_, options_);
    }
    return *reader_;
}

void SqliteCatalogue::withRecorder(const std::function<void(LabelStore&)>& work)
{
    QMetaObject::invokeMethod(
        recorderThread(),
        [this, &work] {
            if (recorder_ == nullptr) {
                recorder_ = std::make_unique<LabelStore>(path_, options_);
            }
            work(*recorder_);
        },
        Qt::BlockingQueuedConnection);
}

void SqliteCatalogue::record(const PrintedLabel& label, QObject* context, std::function<void(CatalogueStatus)> done)
{
    QMetaObject::invokeMethod(
        recorderThread(),
        [this, label, context = QPointer<QObject>(context), done = std::move(done)] {
            if (recorder_ == nullptr) {
                recorder_ = std::make_unique<LabelStore>(path_, options_);
            }
            const CatalogueStatus status = recorder_->record({label});
            // The context is looked at on its own thread only: it may go
            // meanwhile. Replies not yet delivered go with the catalogue.
            QMetaObject::invokeMethod(
                &replies_,
                [context, done, status] {
                    if (context != nullptr && done) {
                        done(status);
                    }
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

FoundLabels SqliteCatalogue::search(const QString& text, qint64 before, int count)
{
    return reader().search(text, before, count);
}

OpenedLabel SqliteCatalogue::open(qint64 id) { return reader().open(id); }

CatalogueStatus SqliteCatalogue::remove(qint64 id) { return reader().remove(id); }

} // namespace quillet
