// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/searchtext.h"
#include "catalogue/sqlitecatalogue.h"
#include "tests/catalogue/catalogue_support.h"
#include "tests/support/warnings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::testing;
using Kind = CatalogueStatus::Kind;
using Cause = CatalogueStatus::Cause;

// A type can be a QTest column only if Qt's meta-type system knows it, as cannotOpen_data() needs
// for Cause. The macro specialises a Qt template and so must stand outside any namespace.
Q_DECLARE_METATYPE(CatalogueStatus::Kind)
Q_DECLARE_METATYPE(CatalogueStatus::Cause)

namespace {

// The name a damaged file is kept under, beside the catalogue.
QRegularExpression asideName(const QString& path)
{
    // The path is escaped because its dots would otherwise match any character. Eight digits, a
    // hyphen and four digits must follow, as in ".damaged-20261220-1530"; a further "-2" or the
    // like is allowed, and nothing after it.
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(path)
                              + QStringLiteral("\\.damaged-\\d{8}-\\d{4}(-\\d+)?$"));
}

// The bytes SQLite holds in this process, from the library the driver has
// loaded; -1 before it is loaded.
qint64 sqliteMemoryUsed()
{
    // RTLD_NOLOAD returns a handle only if the library is already in the process. Loading it here
    // would give a figure for a copy that no catalogue uses.
    void* library = dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return -1;
    }
    using MemoryUsed = qint64 (*)();
    const auto used = reinterpret_cast<MemoryUsed>(dlsym(library, "sqlite3_memory_used"));
    const qint64 bytes = used != nullptr ? used() : -1;
    // A successful dlopen() adds a reference even with RTLD_NOLOAD. Closing gives back just that
    // one, and the driver's own keeps the library loaded.
    dlclose(library);
    return bytes;
}

} // namespace

// Runs SqliteCatalogue against real files, each test function and data row in a temporary folder
// of its own. A second connection, OtherProgram, plays another program that locks, alters or
// inspects the same file. Most tests record through recorded(), which hands back the status, and
// then read the file again through search() or open() to see what was really kept.
class SqliteCatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void nothingIsOpenedBeforeFirstUse();
    void keepsExactlyWhatWasPrinted();
    void recordingDoesNotWaitForTheFile();
    void searchFinds_data();
    void searchFinds();
    void pagesAreNewestFirst();
    void withoutTheFullTextIndex();
    void removeDeletesOneLabel();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void fileChangedUnderAnOpenCatalogue_data();
    void fileChangedUnderAnOpenCatalogue();
    void cannotOpen_data();
    void cannotOpen();
    void lockedPastTheTimeout();
    void fullDisk();
    void newerCatalogueIsLeftUntouched();
    void twoConnectionsPrintingInTurn();
    void killedWhileRecording();
    void recordingHoldsNoMoreAsTheFileGrows();

private:
    // The folder "Quillet" does not exist after init(). The catalogue makes it on first use, so a
    // test that puts a file there beforehand has to make the folder itself.
    QString path() const { return dir_->filePath(QStringLiteral("Quillet/labels.sqlite")); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void SqliteCatalogueTest::init()
{
    failOnStrayWarnings();
    // Replacing the pointer deletes the folder of the test before with all its files, so no row
    // sees labels left by another.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void SqliteCatalogueTest::nothingIsOpenedBeforeFirstUse()
{
    // The expected path is built from XDG_DATA_HOME, so the test must be run with that variable
    // set.
    QCOMPARE(cataloguePath(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillet/labels.sqlite"));
    SqliteCatalogue catalogue(path());
    // Constructing the catalogue must not even make the folder. The first search makes both folder
    // and file, so this check has to come before it.
    QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("Quillet"))));
    QVERIFY(catalogue.search(QString(), 0, 10).status.done());
    QVERIFY(QFileInfo(path()).isFile());
}

void SqliteCatalogueTest::keepsExactlyWhatWasPrinted()
{
    SqliteCatalogue catalogue(path());
    // The time ends in 123 milliseconds, so a catalogue that kept whole seconds only would fail
    // the comparison below.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1797770400123, Qt::UTC);
    // The blank comments lie between filled ones, and the last line of both columns is filled. A
    // catalogue that dropped blanks, moved lines up or lost the last one would show.
    PrintedLabel given = labelOf(QStringLiteral("Été 2026"),
                                 {QStringLiteral("CAFÉ"), QStringLiteral("NOTES"), QStringLiteral("REPORT"),
                                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                  QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("TEN")},
                                 {QStringLiteral("menu"),
                                  QString(),
                                  QStringLiteral("weekly backup"),
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  QStringLiteral("last")},
                                 *Label::fromIndex(7), when);
    given.printer = QStringLiteral("Bureau Ø");
    const CatalogueStatus st = recorded(catalogue, given);
    // The reason is compared before the kind because QCOMPARE leaves the test at the first
    // failure, and the reason says more about what went wrong than the kind does.
    QCOMPARE(st.reason, QString());
    QCOMPARE(st.kind, Kind::Done);

    const FoundLabels found = catalogue.search(QString(), 0, 10);
    QCOMPARE(found.labels.size(), 1U);
    // search() gives a shorter record for the list; the whole label, with its document, is read by
    // id through open().
    const OpenedLabel opened = catalogue.open(found.labels.front().id);
    QVERIFY(opened.status.done());
    QVERIFY(opened.label.has_value());
    const PrintedLabel& kept = *opened.label;
    QCOMPARE(kept.id, found.labels.front().id);
    QCOMPARE(kept.printedAt, when);
    QCOMPARE(kept.printer, given.printer);
    QCOMPARE(kept.label, given.label);
    QCOMPARE(kept.diskName, given.diskName);
    QCOMPARE(kept.entries, given.entries);
    QCOMPARE(kept.comments, given.comments);
    QCOMPARE(kept.document, given.document);
    // The literal is compared as UTF-8 bytes, so the document must hold its text unescaped in that
    // encoding.
    QVERIFY(kept.document.contains("CAFÉ"));
    QCOMPARE(found.labels.front().printer, given.printer);
    QCOMPARE(found.labels.front().label, given.label);

    // A file two programs use at once, of the schema this program knows.
    OtherProgram other(path());
    // In WAL mode readers go on while another connection writes, which lockedPastTheTimeout()
    // relies on. The mode is stored in the file, so a second connection can read it back.
    QCOMPARE(other.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(other.value(QStringLiteral("PRAGMA user_version")).toInt(), LabelStore::schemaVersion);
}

void SqliteCatalogueTest::recordingDoesNotWaitForTheFile()
{
    // The first option is the time in milliseconds to wait for a locked file. At 2000 it is well
    // above the 500 allowed below, so a record() that waited for the lock itself could not pass.
    SqliteCatalogue catalogue(path(), {2000});
    QCOMPARE(recorded(catalogue, labelOf(QStringLiteral("FIRST"))).kind, Kind::Done);
    OtherProgram other(path());
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything, so the catalogue
    // can still read but not write.
    QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));

    QObject context;
    std::optional<CatalogueStatus> answer;
    QElapsedTimer timer;
    timer.start();
    catalogue.record(labelOf(QStringLiteral("SECOND")), &context,
                     [&answer](const CatalogueStatus& status) { answer = status; });
    QVERIFY2(timer.elapsed() < 500, "recording waited for the file");
    // The lock is still held, so the label cannot have been written and no answer may have come.
    QVERIFY(!answer.has_value());
    // The lock must go before the 2000 ms run out, or the answer would be Locked.
    QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
    // QTRY_VERIFY handles events while it waits, which a callback delivered through the event loop
    // needs in order to run.
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(answer->kind, Kind::Done);
    QCOMPARE(diskNamesFound(catalogue, QString()), (QStringList{QStringLiteral("SECOND"), QStringLiteral("FIRST")}));
}

// The rows search the four labels that searchFinds() records in the order backup, photos, letters,
// misc. Newest first is therefore the reverse of that order.
void SqliteCatalogueTest::searchFinds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("matched"); // of the first found
    const QString backup = QStringLiteral("BACKUP-2024");
    const QString photos = QStringLiteral("Photos été");
    const QString letters = QStringLiteral("LETTERS");
    const QString misc = QStringLiteral("Misc");
    QTest::addRow("nothing typed: every label, newest first")
        << QString() << QStringList{misc, letters, photos, backup} << QString();
    QTest::addRow("a file name, as its entry")
        << QStringLiteral("BUDGET.XLS") << QStringList{backup} << QStringLiteral("file 2 'BUDGET'");
    // "report" begins both REPORT and REPORTS. LETTERS was recorded later and comes first, so the
    // matched text is that of its second file.
    QTest::addRow("the start of a file name finds each it begins")
        << QStringLiteral("report") << QStringList{letters, backup} << QStringLiteral("file 2 'REPORTS'");
    QTest::addRow("a comment word") << QStringLiteral("weekly") << QStringList{backup}
                                    << QStringLiteral("comment 1 'weekly backup'");
    // The comment "weekly backup" has "ackup" inside it as well, but the disk name already
    // accounts for the word, so no field is named.
    QTest::addRow("a part of the disk name") << QStringLiteral("ackup") << QStringList{backup} << QString();
    QTest::addRow("the disk name's number") << QStringLiteral("2024") << QStringList{backup} << QString();
    QTest::addRow("the disk name, accents and case folded")
        << QStringLiteral("ETE") << QStringList{photos} << QString();
    QTest::addRow("a file name, accents and case folded")
        << QStringLiteral("cafe") << QStringList{photos} << QStringLiteral("file 1 'CAFÉ'");
    // The first comment of that label is blank, and the match is still comment 2.
    QTest::addRow("a comment, sharp s as typed")
        << QStringLiteral("STRASSE") << QStringList{misc} << QStringLiteral("comment 2 'Große Straße'");
    QTest::addRow("the inside of a disk name's word") << QStringLiteral("oto") << QStringList{photos} << QString();
    // The words are typed in another order than they stand in the comment. Both are found in the
    // same field, which is told once.
    QTest::addRow("two words of one comment")
        << QStringLiteral("nice vacances") << QStringList{photos} << QStringLiteral("comment 1 'Vacances à Nice'");
    // BACKUP-2024 has the file BUDGET and Misc has NOTES, but no label has both, so nothing is
    // found.
    QTest::addRow("every word must be found in the one label")
        << QStringLiteral("budget notes") << QStringList() << QString();
    // Only the disk name is indexed with the endings of its words. A file name is found from the
    // start of a word, so "udget" misses BUDGET while "ackup" finds BACKUP-2024.
    QTest::addRow("the inside of a file name is no start of it")
        << QStringLiteral("udget") << QStringList() << QString();
    QTest::addRow("nothing like it") << QStringLiteral("zzz") << QStringList() << QString();
}

void SqliteCatalogueTest::searchFinds()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QFETCH(QString, matched);

    SqliteCatalogue catalogue(path());
    // All four labels are recorded anew for each row, since init() gives each row an empty folder.
    // Their order here decides the order expected in the table.
    for (const PrintedLabel& label :
         {labelOf(QStringLiteral("BACKUP-2024"), {QStringLiteral("REPORT"), QStringLiteral("BUDGET")},
                  {QStringLiteral("weekly backup")}),
          labelOf(QStringLiteral("Photos été"), {QStringLiteral("CAFÉ"), QStringLiteral("IMG_0001")},
                  {QStringLiteral("Vacances à Nice")}),
          labelOf(QStringLiteral("LETTERS"), {QStringLiteral("RÉSUMÉ"), QStringLiteral("REPORTS")},
                  {QStringLiteral("old")}),
          labelOf(QStringLiteral("Misc"), {QStringLiteral("NOTES")}, {QString(), QStringLiteral("Große Straße")})}) {
        QCOMPARE(recorded(catalogue, label).kind, Kind::Done);
    }
    const FoundLabels result = catalogue.search(typed, 0, 10);
    QVERIFY(result.status.done());
    QStringList names;
    for (const FoundLabel& label : result.labels) {
        names.append(label.diskName);
    }
    QCOMPARE(names, found);
    // A row that finds nothing has no first label to look at, so its matched column is not
    // compared.
    if (!result.labels.empty()) {
        const FoundLabel& first = result.labels.front();
        // The matched fields are worked out from what the search returned, so this also shows that
        // the found label carries its files and comments.
        QCOMPARE(matchedText(matchedFields(first.diskName, first.entries, first.comments, searchWords(typed))),
                 matched);
    }
}

void SqliteCatalogueTest::pagesAreNewestFirst()
{
    SqliteCatalogue catalogue(path());
    // Seven labels in pages of three make two full pages and one of a single label, so the end of
    // the list falls inside a page.
    for (int i = 1; i <= 7; ++i) {
        const CatalogueStatus filled =
            recorded(catalogue, labelOf(QStringLiteral("DISK %1").arg(i), {QStringLiteral("FILE%1").arg(i)}));
        QCOMPARE(filled.kind, Kind::Done);
    }

    // The three texts list everything, match a file name and match the disk name. Paging must give
    // the same pages for each.
    for (const QString& text : {QString(), QStringLiteral("file"), QStringLiteral("disk")}) {
        QStringList pages;
        qint64 before = 0;
        // A page goes on from the id passed as before, with 0 meaning from the newest. After "1" a
        // fourth search finds nothing older, and the empty page ends the loop.
        for (FoundLabels page; (page = catalogue.search(text, before, 3)).labels.size() > 0;) {
            QStringList names;
            for (const FoundLabel& label : page.labels) {
                names.append(label.diskName.mid(5));
            }
            pages.append(names.join(QLatin1Char(' ')));
            // Only labels older than this id come next. Were the id itself included, the last
            // label of a page would open the next one too.
            before = page.labels.back().id;
        }
        QCOMPARE(pages, (QStringList{QStringLiteral("7 6 5"), QStringLiteral("4 3 2"), QStringLiteral("1")}));
    }
}

void SqliteCatalogueTest::withoutTheFullTextIndex()
{
    {
        // The second option turns the full-text index off. The block closes this catalogue before
        // one with the index opens the same file.
        SqliteCatalogue plain(path(), {3000, false});
        const CatalogueStatus st = recorded(plain, labelOf(QStringLiteral("OLD"), {QStringLiteral("REPORT")}));
        QCOMPARE(st.reason, QString());
        QCOMPARE(st.kind, Kind::Done);
        QCOMPARE(diskNamesFound(plain, QStringLiteral("Report.doc")), QStringList{QStringLiteral("OLD")});
        // LIKE finds a word anywhere, the inside of one too.
        QCOMPARE(diskNamesFound(plain, QStringLiteral("epor")), QStringList{QStringLiteral("OLD")});
        // It starts as the value that would fail, so the check also fails if the function is never
        // run. Reading it right after counts on withRecorder() having run the function by the time
        // it returns.
        bool fullText = true;
        plain.withRecorder([&fullText](LabelStore& store) { fullText = store.fullText(); });
        QVERIFY(!fullText);
    }
    // A program with the index catches up with what one without it recorded.
    SqliteCatalogue indexed(path());
    // OLD was written without the index. Finding it below, together with the check that this store
    // does use the index, shows that the older label was added to it.
    QCOMPARE(recorded(indexed, labelOf(QStringLiteral("NEW"), {QStringLiteral("REPORTS")})).kind, Kind::Done);
    QCOMPARE(diskNamesFound(indexed, QStringLiteral("report")),
             (QStringList{QStringLiteral("NEW"), QStringLiteral("OLD")}));
    bool fullText = false;
    indexed.withRecorder([&fullText](LabelStore& store) { fullText = store.fullText(); });
    QVERIFY(fullText);
}

void SqliteCatalogueTest::removeDeletesOneLabel()
{
    SqliteCatalogue catalogue(path());
    for (const QString& name : {QStringLiteral("KEEP"), QStringLiteral("GONE"), QStringLiteral("ALSO KEPT")}) {
        QCOMPARE(recorded(catalogue, labelOf(name, {QStringLiteral("REPORT")})).kind, Kind::Done);
    }
    // Ids are given by the catalogue, so the test looks up the one to delete by its disk name.
    const qint64 gone = catalogue.search(QStringLiteral("gone"), 0, 10).labels.front().id;
    QCOMPARE(catalogue.remove(gone).kind, Kind::Done);
    // The search uses the file name all three labels share, so a removed label still in the index
    // would turn up here.
    QCOMPARE(diskNamesFound(catalogue, QStringLiteral("report")),
             (QStringList{QStringLiteral("ALSO KEPT"), QStringLiteral("KEEP")}));
    // Opening an id that is gone is no error: the status is done and the label is simply absent. A
    // caller has to check both.
    const OpenedLabel opened = catalogue.open(gone);
    QVERIFY(opened.status.done());
    QVERIFY(!opened.label.has_value());
}

void SqliteCatalogueTest::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("garbage");
    QTest::addRow("text") << QByteArray("this is no database\n").repeated(300);
    // The text has 15 characters, and the length of 16 takes in the closing zero byte, which
    // belongs to the SQLite header. With the 4080 random bytes the file comes to 4096. It passes
    // for a database by its first bytes only, and its content differs from run to run.
    QByteArray header("SQLite format 3", 16);
    for (int i = 0; i < 4080; ++i) {
        header.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
    }
    QTest::addRow("an SQLite header over garbage") << header;
    QTest::addRow("a few bytes") << QByteArray("SQL");
    // SQLite itself takes an empty file for a new database and would raise no error. The catalogue
    // has to notice this case on its own to report it as damaged.
    QTest::addRow("an empty file") << QByteArray();
}

// Damaged is no failure to record: the old file is moved aside, a new one started and the label
// written to it. The status tells this once, and the next recording is plainly Done.
void SqliteCatalogueTest::damagedFileIsSetAside()
{
    QFETCH(QByteArray, garbage);
    QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
    write(path(), garbage);

    SqliteCatalogue catalogue(path());
    const CatalogueStatus status = recorded(catalogue, labelOf(QStringLiteral("AFTER")));
    QCOMPARE(status.kind, Kind::Damaged);
    QCOMPARE(status.file, path());
    QVERIFY2(asideName(path()).match(status.keptAs).hasMatch(), qPrintable(status.keptAs));
    // The file set aside must be the old one byte for byte, so that something may still be
    // recovered from it.
    QCOMPARE(contentsOf(status.keptAs), garbage);
    // The label went into the new catalogue, which works on.
    QCOMPARE(diskNamesFound(catalogue, QString()), QStringList{QStringLiteral("AFTER")});
    QCOMPARE(recorded(catalogue, labelOf(QStringLiteral("NEXT"))).kind, Kind::Done);
}

void SqliteCatalogueTest::fileChangedUnderAnOpenCatalogue_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addRow("written over in place") << true;
    QTest::addRow("replaced by another file") << false;
}

// The catalogue already has the file open when it changes, so a check made only on opening would
// miss both rows.
void SqliteCatalogueTest::fileChangedUnderAnOpenCatalogue()
{
    QFETCH(bool, inPlace);
    SqliteCatalogue catalogue(path());
    QCOMPARE(recorded(catalogue, labelOf(QStringLiteral("BEFORE"))).kind, Kind::Done);

    const QByteArray garbage = QByteArray("garbage ").repeated(2000);
    if (inPlace) {
        write(path(), garbage);
    } else {
        write(path() + QStringLiteral(".new"), garbage);
        // After rename() the path leads to a new file, while an open connection still holds the
        // old one, which no longer has a name. Writing there would seem to succeed and the label
        // would be lost. The C function is used because QFile::rename() refuses to replace an
        // existing file.
        QCOMPARE(rename(QFile::encodeName(path() + QStringLiteral(".new")).constData(),
                        QFile::encodeName(path()).constData()),
                 0);
    }
    const CatalogueStatus status = recorded(catalogue, labelOf(QStringLiteral("AFTER")));
    QCOMPARE(status.kind, Kind::Damaged);
    QCOMPARE(contentsOf(status.keptAs), garbage);
    // BEFORE went with the overwritten file, so the new catalogue has only the label recorded
    // after the change.
    QCOMPARE(diskNamesFound(catalogue, QString()), QStringList{QStringLiteral("AFTER")});
}

// The first column names the obstacle, and cannotOpen() compares that text to set it up. A new
// name needs a branch there too, or the row would run with an ordinary empty folder.
void SqliteCatalogueTest::cannotOpen_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<QString>("reason");
    QTest::addRow("a read-only folder") << QStringLiteral("read-only") << Cause::FolderNotWritable
                                        << QStringLiteral("its folder cannot be written");
    QTest::addRow("a folder where the file goes")
        << QStringLiteral("folder") << Cause::NotAFile << QStringLiteral("it is not a file that can be read");
    // Opening a FIFO just to read can block until a writer appears, so the kind of file should be
    // known before anything is read from it.
    QTest::addRow("a FIFO where the file goes")
        << QStringLiteral("fifo") << Cause::NotAFile << QStringLiteral("it is not a file that can be read");
    QTest::addRow("a file where the folder goes")
        << QStringLiteral("file-for-folder") << Cause::FolderNotMade << QStringLiteral("its folder cannot be made");
}

void SqliteCatalogueTest::cannotOpen()
{
    QFETCH(QString, what);
    QFETCH(Cause, cause);
    QFETCH(QString, reason);
    const QString folder = QFileInfo(path()).absolutePath();
    // A plain file in place of the folder keeps the folder from being made. The other rows need
    // the folder to exist before they put their obstacle in it.
    if (what == QStringLiteral("file-for-folder")) {
        write(folder, "not a folder");
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    if (what == QStringLiteral("read-only")) {
        // Without write permission the folder can be entered and listed, but no file can be made
        // in it. Root is not held by these bits, so this row needs an ordinary user.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (what == QStringLiteral("folder")) {
        QVERIFY(QDir().mkpath(path()));
    } else if (what == QStringLiteral("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    }

    SqliteCatalogue catalogue(path());
    const CatalogueStatus status = recorded(catalogue, labelOf(QStringLiteral("LOST")));
    QCOMPARE(status.kind, Kind::CannotOpen);
    QCOMPARE(status.cause, cause);
    // The reason must stand as a clause of its own, after a colon and before a full stop. On
    // failure the whole message is printed.
    QVERIFY2(
        catalogueMessage(status, CatalogueUse::Recording).contains(QStringLiteral(": ") + reason + QLatin1Char('.')),
        qPrintable(catalogueMessage(status, CatalogueUse::Recording)));
    QCOMPARE(status.file, path());
    // Searching must report the same trouble, and not pass the missing catalogue off as an empty
    // one.
    QCOMPARE(catalogue.search(QString(), 0, 10).status.kind, Kind::CannotOpen);

    if (what == QStringLiteral("read-only")) {
        QVERIFY(!QFileInfo::exists(path()));
        // Writable again, the catalogue works again.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(recorded(catalogue, labelOf(QStringLiteral("KEPT"))).kind, Kind::Done);
        QCOMPARE(diskNamesFound(catalogue, QString()), QStringList{QStringLiteral("KEPT")});
    }
}

// The short timeout of 300 ms keeps the test quick. A locked file costs that one label, and the
// catalogue goes on working once the lock is gone.
void SqliteCatalogueTest::lockedPastTheTimeout()
{
    SqliteCatalogue catalogue(path(), {300});
    QCOMPARE(recorded(catalogue, labelOf(QStringLiteral("FIRST"))).kind, Kind::Done);
    {
        OtherProgram other(path());
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        // The deletion is never committed. It is there so that a search which saw the other
        // program's unfinished change would find no label at all.
        QVERIFY(other.exec(QStringLiteral("DELETE FROM labels")));
        QElapsedTimer waited;
        waited.start();
        const CatalogueStatus status = recorded(catalogue, labelOf(QStringLiteral("LOCKED OUT")));
        QCOMPARE(status.kind, Kind::Locked);
        // Giving up sooner would lose labels to locks that last only a moment, so the whole
        // timeout must have passed.
        QVERIFY(waited.elapsed() >= 300);
        // Reading goes on meanwhile, as the file was before the other's change.
        QCOMPARE(diskNamesFound(catalogue, QString()), QStringList{QStringLiteral("FIRST")});
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
    }
    QCOMPARE(recorded(catalogue, labelOf(QStringLiteral("LATER"))).kind, Kind::Done);
    // LOCKED OUT is not in the list: a label reported as Locked is not kept back and written
    // later.
    QCOMPARE(diskNamesFound(catalogue, QString()), (QStringList{QStringLiteral("LATER"), QStringLiteral("FIRST")}));
}

void SqliteCatalogueTest::fullDisk()
{
    StoreOptions small;
    // A limit on the number of pages makes SQLite report a full database without filling a real
    // disk. 40 pages of 4 KiB are 163,840 bytes.
    small.maxPages = 40; // a few labels of 4 KiB pages
    SqliteCatalogue catalogue(path(), small);
    int kept = 0;
    CatalogueStatus status;
    // The bound only keeps the loop from running on. A hundred documents of 6000 bytes are 600,000
    // bytes, far above the page limit. The break skips the increment, so kept counts just the
    // labels that were recorded.
    for (; kept < 100; ++kept) {
        PrintedLabel label = labelOf(QStringLiteral("DISK %1").arg(kept), {QStringLiteral("REPORT")});
        label.document = QByteArray(6000, 'x');
        if ((status = recorded(catalogue, label)).kind != Kind::Done) {
            break;
        }
    }
    // Had the limit never been reached, the status would still be Done from the last recording and
    // fail here.
    QCOMPARE(status.kind, Kind::DiskFull);
    QVERIFY(kept > 0);
    // What was kept before stays whole and found.
    QCOMPARE(diskNamesFound(catalogue, QStringLiteral("report")).size(), kept);
}

void SqliteCatalogueTest::newerCatalogueIsLeftUntouched()
{
    QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
    {
        OtherProgram newer(path());
        QVERIFY(newer.exec(QStringLiteral("CREATE TABLE labels (id INTEGER PRIMARY KEY, shelf TEXT)")));
        // The number has to be above LabelStore::schemaVersion for the file to count as newer.
        // When the schema version is raised, this one and the 2 expected below must go up with it.
        QVERIFY(newer.exec(QStringLiteral("PRAGMA user_version = 2")));
    }
    // Read after the block has closed the other connection, so that nothing of its own is still to
    // be written. The list of files is kept as well, because a WAL or a copy set aside would leave
    // the main file's bytes unchanged.
    const QByteArray before = contentsOf(path());
    const QStringList filesBefore = QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files);

    SqliteCatalogue catalogue(path());
    const CatalogueStatus status = recorded(catalogue, labelOf(QStringLiteral("LOST")));
    QCOMPARE(status.kind, Kind::TooNew);
    QCOMPARE(status.version, 2);
    QCOMPARE(catalogue.search(QString(), 0, 10).status.kind, Kind::TooNew);
    QCOMPARE(contentsOf(path()), before);
    QCOMPARE(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files), filesBefore);
}

// Two catalogues have the same file open and write in turn. Each must accept the other's commits
// as ordinary changes, and must not take them for damage or another file.
void SqliteCatalogueTest::twoConnectionsPrintingInTurn()
{
    SqliteCatalogue first(path());
    SqliteCatalogue second(path());
    QStringList printed;
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(recorded(first, labelOf(QStringLiteral("FIRST %1").arg(i))).kind, Kind::Done);
        QCOMPARE(recorded(second, labelOf(QStringLiteral("SECOND %1").arg(i))).kind, Kind::Done);
        // Searches list the newest label first, so each name goes to the front in the order it was
        // recorded.
        printed.prepend(QStringLiteral("FIRST %1").arg(i));
        printed.prepend(QStringLiteral("SECOND %1").arg(i));
    }
    QCOMPARE(diskNamesFound(first, QString()), printed);
    QCOMPARE(diskNamesFound(second, QString()), printed);
}

void SqliteCatalogueTest::killedWhileRecording()
{
    // A program killed at any moment loses at most the label it was
    // recording: every label in the file is whole, in the table and the
    // index alike, and the file opens as a catalogue.
    for (const int afterMs : {15, 60, 150}) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The store is opened after the fork because an SQLite connection must not be carried
            // from one process into another. The loop has no end, so the child never returns into
            // the test code and stops only when killed.
            LabelStore store(path(), {});
            for (int i = 0;; ++i) {
                store.record({labelOf(QStringLiteral("KILL %1").arg(i), {QStringLiteral("ENTRY%1").arg(i)},
                                      {QStringLiteral("comment %1").arg(i)})});
            }
        }
        QTest::qSleep(afterMs);
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child makes sure that it is gone, and its file locks with it, before the
        // next one starts.
        QCOMPARE(waitpid(child, &status, 0), child);
        // A child that had ended by itself, by a crash apart, would not have been stopped while
        // recording, and the test would prove nothing.
        QVERIFY(WIFSIGNALED(status));
    }
    SqliteCatalogue catalogue(path());
    const FoundLabels all = catalogue.search(QString(), 0, 1000000);
    QCOMPARE(all.status.kind, Kind::Done);
    QVERIFY(!all.labels.empty());
    // The search without text lists the labels in the table, and "entry" goes through the index.
    // Equal counts show that no label is in one and missing from the other.
    QCOMPARE(diskNamesFound(catalogue, QStringLiteral("entry"), 1000000).size(), all.labels.size());
    for (const FoundLabel& found : all.labels) {
        const OpenedLabel opened = catalogue.open(found.id);
        QVERIFY(opened.label.has_value());
        // Cuts off "KILL ", so "KILL 12" gives "12", and the entry and comment must carry the same
        // number. The numbers start again from 0 in each child, so they tie together the parts of
        // one label but do not tell labels apart.
        const QString number = opened.label->diskName.mid(5);
        QCOMPARE(opened.label->entries.front(), QStringLiteral("ENTRY") + number);
        QCOMPARE(opened.label->comments.front(), QStringLiteral("comment ") + number);
    }
}

void SqliteCatalogueTest::recordingHoldsNoMoreAsTheFileGrows()
{
    // A window prints for as long as it is open: what the recording
    // connection holds must not grow with the labels in the file. Each label
    // here is a full one, with its page, as a window records it.
    SqliteCatalogue catalogue(path());
    const QStringList entries{QStringLiteral("AUTOEXEC"), QStringLiteral("COMMAND"), QStringLiteral("CONFIG")};
    const QStringList comments{QStringLiteral("start-up"), QStringLiteral("shell"), QStringLiteral("drivers")};
    // Records a run of labels without asking for their statuses, so a failed recording would go
    // unnoticed here. The count at the end of the test makes up for that.
    const auto print = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            // The remainder keeps the index between 0 and Label::count - 1, so the labels go round
            // all the kinds and fromIndex() always has a value to give.
            const PrintedLabel label =
                labelOf(QStringLiteral("DISK %1").arg(i), entries, comments, *Label::fromIndex(i % Label::count));
            catalogue.record(label, nullptr, {});
        }
        // The empty function serves only to wait: the labels were queued without an answer, and
        // this call is relied on to return after they are recorded. Otherwise memory would be
        // measured in the middle of the work.
        catalogue.withRecorder([](LabelStore&) {});
    };
    // The first labels let SQLite load the schema, prepare its statements and fill its buffers,
    // which is memory it takes once. Growth is measured from there.
    print(1, 20);
    const qint64 settled = sqliteMemoryUsed();
    // A figure of -1 means that the library or its function was not found, and the difference
    // below would then mean nothing.
    QVERIFY(settled > 0);
    print(21, 400);
    const qint64 grown = sqliteMemoryUsed() - settled;
    // Holding the pages it wrote, it grew by some 330 KiB over these labels.
    QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("SQLite grew by %1 bytes").arg(grown)));
    // Shows that all 400 labels did reach the file, so the low figure does not come from
    // recordings that failed.
    QCOMPARE(diskNamesFound(catalogue, QString()).size(), 400);
}

// Runs with a QCoreApplication, which needs no display but still provides the event loop that
// recordingDoesNotWaitForTheFile() waits in.
QTEST_GUILESS_MAIN(SqliteCatalogueTest)
#include "tst_sqlitecatalogue.moc"
