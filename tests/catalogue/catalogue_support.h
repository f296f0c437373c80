// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the catalogue's tests share: labels to record, and waiting for a
// recording's answer.

#include "catalogue/catalogue.h"

#include <QFile>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <optional>

namespace quillet::testing {

// A label of `diskName` with `entries` and `comments` from the first line on,
// printed on `label` of the sheet by "Labels-PDF" at `printedAt` (now when
// not given).
inline PrintedLabel labelOf(const QString& diskName, const QStringList& entries = {}, const QStringList& comments = {},
                            Label label = {}, const QDateTime& printedAt = QDateTime::currentDateTimeUtc())
{
    LabelJob job;
    job.column = label.pageColumn();
    job.line = label.pageLine();
    job.diskName = diskName;
    std::copy(entries.cbegin(), entries.cend(), job.entries.begin());
    std::copy(comments.cbegin(), comments.cend(), job.comments.begin());
    return printedLabel(job, QStringLiteral("Labels-PDF"), label, printedAt);
}

// Records `label` and waits for the answer; Failed, saying so, when none came.
inline CatalogueStatus recorded(Catalogue& catalogue, const PrintedLabel& label)
{
    QObject context;
    std::optional<CatalogueStatus> answer;
    catalogue.record(label, &context, [&answer](const CatalogueStatus& status) { answer = status; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 20000)) {
        CatalogueStatus none;
        none.kind = CatalogueStatus::Kind::Failed;
        none.reason = QStringLiteral("no answer from the catalogue");
        return none;
    }
    return *answer;
}

// The disk names a search of `text` finds, newest first.
inline QStringList diskNamesFound(Catalogue& catalogue, const QString& text, int count = 1000)
{
    QStringList names;
    for (const FoundLabel& label : catalogue.search(text, 0, count).labels) {
        names.append(label.diskName);
    }
    return names;
}

// A connection of the test's own to the file, beside the catalogue's, as
// another program would hold one.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        QVERIFY(db.open());
    }
    ~OtherProgram()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    QVariant value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }
    bool exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        return query.exec(sql);
    }

private:
    QString name_ = QStringLiteral("other-program");
};

inline void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace quillet::testing
