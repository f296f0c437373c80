// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's schema and statements. One table holds every label as it
// was printed; beside it, where SQLite has FTS5, the full-text index of what
// a search reads of each label (searchtext.h). A program without FTS5 reads
// the same from the table's folded column with LIKE, and the index catches
// up with what it recorded when a program with FTS5 next opens the file.
//
// Schema 1 (PRAGMA user_version = 1):
//   labels(id, printed_at: ms since 1970 UTC, printer, label: 0 to 8 in
//          reading order, disk_name, entry_1 .. entry_10, comment_1 ..
//          comment_10, document: the page as sent, folded: foldedText())
//   label_words(words: indexedWords()), rowid = labels.id, where FTS5 is
//          there; a program that finds it missing makes it

#include "catalogue/labelstore.h"
#include "catalogue/searchtext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <memory>

namespace quillet {

namespace {

using Kind = CatalogueStatus::Kind;

QStringList fieldColumns()
{
    QStringList columns;
    for (int i = 1; i <= printLines; ++i) {
        columns.append(QStringLiteral("entry_%1").arg(i));
    }
    for (int i = 1; i <= printLines; ++i) {
        columns.append(QStringLiteral("comment_%1").arg(i));
    }
    return columns;
}

// What a list shows of a label, then its entries and comments, in this order.
QString listColumns(const QString& table)
{
    QStringList columns{QStringLiteral("id"), QStringLiteral("printed_at"), QStringLiteral("printer"),
                        QStringLiteral("label"), QStringLiteral("disk_name")};
    columns.append(fieldColumns());
    for (QString& column : columns) {
        column.prepend(table + QLatin1Char('.'));
    }
    return columns.join(QStringLiteral(", "));
}

constexpr int firstField = 5; // the first entry's place among listColumns()

// Short prefixes are indexed as words of their own: a query for the start of
// a word then reads its rows a page at a time, newest first, instead of
// gathering every row of every word that starts so.
const QString createIndex =
    QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS label_words USING fts5(words, "
                   "tokenize = 'unicode61 remove_diacritics 2', detail = none, prefix = '1 2 3 4 5 6 7 8')");

std::array<QString, printLines> fields(const QSqlQuery& query, int first)
{
    std::array<QString, printLines> values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        values.at(i) = query.value(first + static_cast<int>(i)).toString();
    }
    return values;
}

QDateTime printedAt(const QVariant& milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds.toLongLong(), Qt::UTC);
}

// Qt SQL binds a null string as NULL; an empty box is an empty text.
QVariant text(const QString& value) { return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value); }

Label labelOf(const QVariant& index) { return Label::fromIndex(index.toInt()).value_or(Label()); }

// The columns of listColumns() into a found or a printed label.
template <typename Row>
void readListColumns(const QSqlQuery& query, Row& label)
{
    label.id = query.value(0).toLongLong();
    label.printedAt = printedAt(query.value(1));
    label.printer = query.value(2).toString();
    label.label = labelOf(query.value(3));
    label.diskName = query.value(4).toString();
    label.entries = fields(query, firstField);
    label.comments = fields(query, firstField + printLines);
}

bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values = {})
{
    if (!query.prepare(sql)) {
        return false;
    }
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    return query.exec();
}

} // namespace

CatalogueStatus LabelStore::createSchema()
{
    QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT"),
                        QStringLiteral("printed_at INTEGER NOT NULL"), QStringLiteral("printer TEXT NOT NULL"),
                        QStringLiteral("label INTEGER NOT NULL"), QStringLiteral("disk_name TEXT NOT NULL")};
    for (const QString& field : fieldColumns()) {
        columns.append(field + QStringLiteral(" TEXT NOT NULL"));
    }
    columns.append({QStringLiteral("document BLOB NOT NULL"), QStringLiteral("folded TEXT NOT NULL")});
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // One transaction, the version read again inside it: two programs
    // opening a new file at once make the schema once, whole, with its
    // version, and the other finds it made.
    bool made = query.exec(QStringLiteral("BEGIN IMMEDIATE")) && query.exec(QStringLiteral("PRAGMA user_version"))
                && query.next();
    const int version = made ? query.value(0).toInt() : 0;
    if (made && version == 0) {
        made = query.exec(QStringLiteral("CREATE TABLE labels (%1)").arg(columns.join(QStringLiteral(", "))))
               && query.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
    }
    if (!made || version > schemaVersion || !query.exec(QStringLiteral("COMMIT"))) {
        CatalogueStatus failed = statusOf(query.lastError());
        if (made && version > schemaVersion) {
            failed = status(Kind::TooNew);
            failed.version = version;
        }
        query.exec(QStringLiteral("ROLLBACK"));
        return failed;
    }
    return status(Kind::Done);
}

CatalogueStatus LabelStore::indexMissing()
{
    fullText_ = false;
    if (!options_.fullText) {
        return status(Kind::Done);
    }
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    const QString missing = QStringLiteral("SELECT id, disk_name, %1 FROM labels WHERE id > coalesce((SELECT rowid "
                                           "FROM label_words ORDER BY rowid DESC LIMIT 1), 0)")
                                .arg(fieldColumns().join(QStringLiteral(", ")));
    // Looked at first without taking the file from other programs: most
    // opens find the index there and whole.
    if (query.exec(missing)) {
        fullText_ = true;
        if (!query.next()) {
            return status(Kind::Done);
        }
    }
    // Made or caught up under the write lock, looked at again inside it, so
    // two programs doing it at once do it once.
    bool indexed = query.exec(QStringLiteral("BEGIN IMMEDIATE")) && query.exec(createIndex) && query.exec(missing);
    if (!indexed && query.lastError().databaseText().contains(QStringLiteral("no such module"))) {
        query.exec(QStringLiteral("ROLLBACK"));
        fullText_ = false; // this SQLite has no FTS5: searches read with LIKE
        return status(Kind::Done);
    }
    QList<QVariantList> rows;
    while (indexed && query.next()) {
        rows.append(
            {query.value(0), indexedWords(query.value(1).toString(), fields(query, 2), fields(query, 2 + printLines))});
    }
    for (const QVariantList& row : std::as_const(rows)) {
        indexed = indexed && exec(query, QStringLiteral("INSERT INTO label_words(rowid, words) VALUES (?, ?)"), row);
    }
    if (!indexed || !query.exec(QStringLiteral("COMMIT"))) {
        const CatalogueStatus failed = statusOf(query.lastError());
        query.exec(QStringLiteral("ROLLBACK"));
        // Busy elsewhere now: this program reads with LIKE, which sees every
        // label, and the index catches up at a later open.
        fullText_ = false;
        return failed.kind == Kind::Locked ? status(Kind::Done) : failed;
    }
    fullText_ = true;
    return status(Kind::Done);
}

CatalogueStatus LabelStore::insert(const std::vector<PrintedLabel>& labels)
{
    QStringList columns{QStringLiteral("printed_at"), QStringLiteral("printer"), QStringLiteral("label"),
                        QStringLiteral("disk_name")};
    columns.append(fieldColumns());
    columns.append({QStringLiteral("document"), QStringLiteral("folded")});
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    const QString sql = QStringLiteral("INSERT INTO labels (%1) VALUES (%2)")
                            .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    QSqlQuery query(QSqlDatabase::database(connection_, false));
    QSqlQuery words(QSqlDatabase::database(connection_, false));
    bool kept = query.exec(QStringLiteral("BEGIN IMMEDIATE")) && query.prepare(sql)
                && (!fullText_ || words.prepare(QStringLiteral("INSERT INTO label_words(rowid, words) VALUES (?, ?)")));
    for (auto label = labels.cbegin(); kept && label != labels.cend(); ++label) {
        QVariantList values{label->printedAt.toMSecsSinceEpoch(), text(label->printer), label->label.index(),
                            text(label->diskName)};
        for (const QString& field : label->entries) {
            values.append(text(field));
        }
        for (const QString& field : label->comments) {
            values.append(text(field));
        }
        values.append({label->document.isNull() ? QByteArray("") : label->document,
                       foldedText(label->diskName, label->entries, label->comments)});
        for (const QVariant& value : std::as_const(values)) {
            query.addBindValue(value);
        }
        kept = query.exec();
        if (kept && fullText_) {
            words.addBindValue(query.lastInsertId());
            words.addBindValue(indexedWords(label->diskName, label->entries, label->comments));
            kept = words.exec();
        }
    }
    if (!kept || !query.exec(QStringLiteral("COMMIT"))) {
        const CatalogueStatus failed = statusOf(!words.lastError().isValid() ? query.lastError() : words.lastError());
        query.exec(QStringLiteral("ROLLBACK"));
        return failed;
    }
    // What was written is not read again through this connection, yet its
    // page cache keeps every page it touched, growing with the file (some
    // 0.9 KiB a label) up to SQLite's bound of 2 MiB. Given back after each
    // transaction, the next one reads the few pages it needs from the
    // system's cache of the file.
    query.exec(QStringLiteral("PRAGMA shrink_memory"));
    return status(Kind::Done);
}

LabelStore::Query LabelStore::searchQuery(const QStringList& words, qint64 before, int count, bool fullText)
{
    Query query;
    QStringList conditions;
    QString from = QStringLiteral("labels l");
    QString order = QStringLiteral("l.id");
    if (fullText && !words.isEmpty()) {
        from = QStringLiteral("label_words JOIN labels l ON l.id = label_words.rowid");
        order = QStringLiteral("label_words.rowid");
        conditions.append(QStringLiteral("label_words MATCH ?"));
        query.values.append(fullTextQuery(words));
    } else {
        for (const QString& word : words) {
            // A word holds letters and digits alone: nothing LIKE reads as a wildcard.
            conditions.append(QStringLiteral("l.folded LIKE ?"));
            query.values.append(QLatin1Char('%') + word + QLatin1Char('%'));
        }
    }
    if (before > 0) {
        conditions.append(order + QStringLiteral(" < ?"));
        query.values.append(before);
    }
    query.sql = QStringLiteral("SELECT %1 FROM %2").arg(listColumns(QStringLiteral("l")), from);
    if (!conditions.isEmpty()) {
        query.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    query.sql += QStringLiteral(" ORDER BY %1 DESC LIMIT ?").arg(order);
    query.values.append(count);
    return query;
}

// A search's statements differ only in how many words they look for: each is
// prepared once on a connection, and kept while it is open.
struct LabelStore::Prepared {
    std::map<QString, std::unique_ptr<QSqlQuery>> statements;
};

void LabelStore::PreparedFree::operator()(Prepared* prepared) const { delete prepared; }

QSqlQuery* LabelStore::prepared(const Query& sql)
{
    if (prepared_ == nullptr) {
        prepared_.reset(new Prepared);
    }
    std::unique_ptr<QSqlQuery>& statement = prepared_->statements[sql.sql];
    if (statement == nullptr) {
        statement = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection_, false));
        statement->setForwardOnly(true);
        if (!statement->prepare(sql.sql)) {
            failed_ = statusOf(statement->lastError());
            prepared_->statements.erase(sql.sql);
            return nullptr;
        }
    }
    for (qsizetype i = 0; i < sql.values.size(); ++i) {
        statement->bindValue(static_cast<int>(i), sql.values.at(i));
    }
    if (!statement->exec()) {
        failed_ = statusOf(statement->lastError());
        prepared_->statements.erase(sql.sql);
        return nullptr;
    }
    return statement.get();
}

FoundLabels LabelStore::find(const QStringList& words, qint64 before, int count)
{
    FoundLabels found;
    QSqlQuery* statement = prepared(searchQuery(words, before, count, fullText_));
    if (statement == nullptr && fullText_) {
        // A word the index's tokenizer splits (a letter newer than its
        // Unicode tables) is no query for it; LIKE reads it as it is.
        statement = prepared(searchQuery(words, before, count, false));
    }
    if (statement == nullptr) {
        found.status = failed_;
        return found;
    }
    QSqlQuery& query = *statement;
    while (query.next()) {
        FoundLabel label;
        readListColumns(query, label);
        found.labels.push_back(std::move(label));
    }
    found.status = query.lastError().isValid() ? statusOf(query.lastError()) : status(Kind::Done);
    // Done with, so that it holds no snapshot of the file until it runs again.
    query.finish();
    return found;
}

OpenedLabel LabelStore::read(qint64 id)
{
    OpenedLabel opened;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!exec(
            query,
            QStringLiteral("SELECT %1, l.document FROM labels l WHERE l.id = ?").arg(listColumns(QStringLiteral("l"))),
            {id})) {
        opened.status = statusOf(query.lastError());
        return opened;
    }
    opened.status = status(Kind::Done);
    if (query.next()) {
        PrintedLabel label;
        readListColumns(query, label);
        label.document = query.value(firstField + 2 * printLines).toByteArray();
        opened.label = std::move(label);
    }
    return opened;
}

CatalogueStatus LabelStore::erase(qint64 id)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    bool erased = query.exec(QStringLiteral("BEGIN IMMEDIATE"))
                  && exec(query, QStringLiteral("DELETE FROM labels WHERE id = ?"), {id})
                  && (!fullText_ || exec(query, QStringLiteral("DELETE FROM label_words WHERE rowid = ?"), {id}));
    if (!erased || !query.exec(QStringLiteral("COMMIT"))) {
        const CatalogueStatus failed = statusOf(query.lastError());
        query.exec(QStringLiteral("ROLLBACK"));
        return failed;
    }
    return status(Kind::Done);
}

} // namespace quillet
