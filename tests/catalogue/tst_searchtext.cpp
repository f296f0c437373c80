// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/catalogue.h"
#include "catalogue/searchtext.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

using Lines = std::array<QString, printLines>;

// Puts the given strings at the front of a full array and leaves the other elements as null
// strings. std::copy checks no bounds, so a list longer than printLines would write past the end
// of the array.
Lines lines(std::initializer_list<QString> given)
{
    Lines all;
    std::copy(given.begin(), given.end(), all.begin());
    return all;
}

// Builds a status on a fixed file path. The path is only text here, and messages_data() spells out
// the same one in its expected messages, so the two must change together.
CatalogueStatus statusOf(CatalogueStatus::Kind kind, const QString& reason = {})
{
    CatalogueStatus status;
    status.kind = kind;
    status.file = QStringLiteral("/home/ada/.local/share/Quillet/labels.sqlite");
    status.reason = reason;
    return status;
}

// The type of the second argument picks the overload. A status made here has a cause and an empty
// reason, so a message expected of it must take its words from the cause.
CatalogueStatus statusOf(CatalogueStatus::Kind kind, CatalogueStatus::Cause cause)
{
    CatalogueStatus status = statusOf(kind);
    status.cause = cause;
    return status;
}

} // namespace

// Checks the folding, splitting, matching and wording behind the search with plain values and no
// database. Each slot ending in _data fills a table, and the slot of the same name runs once for
// each row, fetching the columns by name. A column's name and type must therefore agree in the
// pair.
class SearchTextTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init() before every test function and again before each data row, so each row
    // starts with the check set anew.
    void init() { failOnStrayWarnings(); }
    void folding_data();
    void folding();
    void searchWords_data();
    void searchWords();
    void theIndexHoldsEveryPartOfTheDiskName();
    void matchedFields_data();
    void matchedFields();
    void messages_data();
    void messages();
};

void SearchTextTest::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addRow("case folds") << QStringLiteral("REPORT Doc") << QStringLiteral("report doc");
    // The same word comes once with é as one character and once as E followed by a combining
    // accent. Both must fold to "cafe", or a search would depend on how a keyboard or file system
    // spells its accents.
    QTest::addRow("accents go, composed or not")
        << QStringLiteral("Café CAFE\u0301 Ångström") << QStringLiteral("cafe cafe angstrom");
    // Folding can lengthen a text: "Straße" has 6 characters and "strasse" 7. A position in the
    // folded text is therefore no position in the typed one.
    QTest::addRow("sharp s and ligatures as typed")
        << QStringLiteral("Straße ŒUVRE Æsir ﬁle") << QStringLiteral("strasse oeuvre aesir file");
    // Unicode gives Ø, Ł and Đ no decomposition into a letter and a mark, so dropping combining
    // marks alone would leave them as they are. They need a mapping of their own.
    QTest::addRow("stroked letters as their plain ones")
        << QStringLiteral("Øresund Łódź Đakovo") << QStringLiteral("oresund lodz dakovo");
    // Unicode lowercases İ to an i followed by a combining dot. The dot has to go as well, or
    // "istanbul" would not equal the result.
    QTest::addRow("dotted capital I is i") << QStringLiteral("İSTANBUL") << QStringLiteral("istanbul");
    // Decomposing, which splits accents from letters, also splits Hangul syllables into their
    // parts. Those are no accents, so they must survive and be joined again.
    QTest::addRow("Hangul is composed again") << QStringLiteral("한국") << QStringLiteral("한국");
}

void SearchTextTest::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(folded(text), expected);
}

// One row covers two steps: the words that come out of the typed text, and the full-text query
// built from those words.
void SearchTextTest::searchWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("query");
    // QCOMPARE takes a null and an empty QString as equal, so QString() here stands for either.
    QTest::addRow("nothing typed looks for nothing") << QStringLiteral("  ") << QStringList() << QString();
    QTest::addRow("punctuation alone is no word") << QStringLiteral("- * \"") << QStringList() << QString();
    // The quotes make each word a plain string to SQLite's full-text search, and the star outside
    // them lets it match any indexed word that begins so. Strings side by side must all be found.
    QTest::addRow("each word as the start of one")
        << QStringLiteral("Weekly BACKUP") << QStringList{QStringLiteral("weekly"), QStringLiteral("backup")}
        << QStringLiteral("\"weekly\"* \"backup\"*");
    // The last dot and what follows it are dropped before splitting, so "REPORT.DOC" looks for
    // "report" alone and "doc" is never required.
    QTest::addRow("a file name is looked for as its entry")
        << QStringLiteral("REPORT.DOC") << QStringList{QStringLiteral("report")} << QStringLiteral("\"report\"*");
    // Dropping ".tar" leaves "v1.2", and the dot that remains then separates "v1" from "2".
    QTest::addRow("only the last dot goes")
        << QStringLiteral("v1.2.tar") << QStringList{QStringLiteral("v1"), QStringLiteral("2")}
        << QStringLiteral("\"v1\"* \"2\"*");
    // The last dot is also the first character here. Cutting at it would leave nothing to look
    // for, so it counts as a separator instead.
    QTest::addRow("a leading dot stays, and splits")
        << QStringLiteral(".profile") << QStringList{QStringLiteral("profile")} << QStringLiteral("\"profile\"*");
    // A typed quote or star would change the meaning of the query if it got through. Both act as
    // separators, so the only ones in the query are those put round the words.
    QTest::addRow("quotes and stars are never the query's")
        << QStringLiteral("a\"b* c-d")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}
        << QStringLiteral("\"a\"* \"b\"* \"c\"* \"d\"*");
    // The two are equal only once folded, so duplicates have to be dropped after folding.
    QTest::addRow("a word twice is looked for once")
        << QStringLiteral("disk DISK") << QStringList{QStringLiteral("disk")} << QStringLiteral("\"disk\"*");
}

void SearchTextTest::searchWords()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, words);
    QFETCH(QString, query);
    // The namespace is written out because the slot of the same name hides the function inside
    // this class.
    QCOMPARE(quillet::searchWords(typed), words);
    QCOMPARE(fullTextQuery(quillet::searchWords(typed)), query);
}

void SearchTextTest::theIndexHoldsEveryPartOfTheDiskName()
{
    // The result has one line for each filled field: the disk name first, then the files, then the
    // comments.
    const QString indexed =
        indexedWords(QStringLiteral("Résumés-24"), lines({QStringLiteral("REPORT")}), lines({QStringLiteral("Été")}));
    const QStringList diskLine = indexed.split(QLatin1Char('\n')).first().split(QLatin1Char(' '));
    // Every word of the disk name is followed by all its endings: seven entries from "resumes" and
    // two from "24". A full-text query can only match the start of an indexed word, so these
    // endings are what let "sum" find this disk.
    QCOMPARE(diskLine, (QStringList{QStringLiteral("resumes"), QStringLiteral("esumes"), QStringLiteral("sumes"),
                                    QStringLiteral("umes"), QStringLiteral("mes"), QStringLiteral("es"),
                                    QStringLiteral("s"), QStringLiteral("24"), QStringLiteral("4")}));
    // Files and comments are indexed as whole words without endings. The blank elements of both
    // arrays leave no empty lines, so just two lines remain.
    QCOMPARE(indexed.split(QLatin1Char('\n')).mid(1), (QStringList{QStringLiteral("report"), QStringLiteral("ete")}));
    // The folded text has the same order of lines but keeps the hyphen and adds no endings.
    QCOMPARE(
        foldedText(QStringLiteral("Résumés-24"), lines({QStringLiteral("REPORT")}), lines({QStringLiteral("Été")})),
        QStringLiteral("resumes-24\nreport\nete"));
}

void SearchTextTest::matchedFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // "ack" is inside BACKUP-7. A match in the disk name gives no field to point at, so the
    // expected text is empty.
    QTest::addRow("the disk name alone tells nothing") << QStringLiteral("ack") << QString();
    QTest::addRow("an entry, by its line") << QStringLiteral("report.doc") << QStringLiteral("file 2 'REPORT'");
    // Matching works on folded text, but the field is given back with its own case and accents.
    QTest::addRow("a comment, as typed") << QStringLiteral("WEEKLY") << QStringLiteral("comment 3 'Weekly café'");
    QTest::addRow("accents folded") << QStringLiteral("cafe") << QStringLiteral("comment 3 'Weekly café'");
    // Both file 1 and comment 2 hold "notes". Files are looked through before comments, and a word
    // is reported for one field only.
    QTest::addRow("the first field that holds a word") << QStringLiteral("notes") << QStringLiteral("file 1 'NOTES'");
    // "backup" is accounted for by the disk name and adds nothing, which leaves one field for each
    // of the other two words.
    QTest::addRow("each word where it was found")
        << QStringLiteral("backup report weekly") << QStringLiteral("file 2 'REPORT'; comment 3 'Weekly café'");
    // No word in any field begins with "port", so a field that has it inside a word is taken
    // instead.
    QTest::addRow("inside a word, where nothing begins with it")
        << QStringLiteral("port") << QStringLiteral("file 2 'REPORT'");
}

void SearchTextTest::matchedFields()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // Lines are counted from 1, blank ones included: the first comment is empty, and "Weekly café"
    // is still comment 3.
    const QList<Matched> matched = quillet::matchedFields(
        QStringLiteral("BACKUP-7"), lines({QStringLiteral("NOTES"), QStringLiteral("REPORT")}),
        lines({QString(), QStringLiteral("notes on it"), QStringLiteral("Weekly café")}), quillet::searchWords(typed));
    QCOMPARE(matchedText(matched), expected);
}

void SearchTextTest::messages_data()
{
    using Kind = CatalogueStatus::Kind;
    QTest::addColumn<CatalogueStatus>("status");
    // The use travels through the table as an int, and messages() casts it back to CatalogueUse.
    QTest::addColumn<int>("use");
    QTest::addColumn<QString>("expected");
    // Each message but the empty one begins with this text. The endings, such as notKept, bring
    // their own line break, so the sentence before them must already have its full stop.
    const QString file =
        QStringLiteral("The catalogue of printed labels (/home/ada/.local/share/Quillet/labels.sqlite)");
    const QString notKept = QStringLiteral("\r\nThe label was printed, but it is not kept in the catalogue.");

    QTest::addRow("done: nothing to tell") << statusOf(Kind::Done) << int(CatalogueUse::Recording) << QString();
    using Cause = CatalogueStatus::Cause;
    // Shared by the next two rows, which differ only in the use: just a recording adds that the
    // new catalogue keeps this label.
    CatalogueStatus damaged = statusOf(Kind::Damaged, Cause::NotACatalogue);
    damaged.keptAs = QStringLiteral("/home/ada/.local/share/Quillet/labels.sqlite.damaged-20261220-1530");
    QTest::addRow("damaged: where it is kept, and the label kept in the new one")
        << damaged << int(CatalogueUse::Recording)
        << file
               + QStringLiteral(" was damaged: it is not a catalogue of printed labels.\r\nIt is kept as "
                                "/home/ada/.local/share/Quillet/labels.sqlite.damaged-20261220-1530, and a new "
                                "catalogue was started, which keeps this label.");
    QTest::addRow("damaged while reading")
        << damaged << int(CatalogueUse::Reading)
        << file
               + QStringLiteral(" was damaged: it is not a catalogue of printed labels.\r\nIt is kept as "
                                "/home/ada/.local/share/Quillet/labels.sqlite.damaged-20261220-1530, and a new "
                                "catalogue was started.");
    QTest::addRow("cannot open: the cause, and the label not kept")
        << statusOf(Kind::CannotOpen, Cause::FolderNotWritable) << int(CatalogueUse::Recording)
        << file + QStringLiteral(" cannot be opened: its folder cannot be written.") + notKept;
    // These causes differ in one phrase only, so a loop builds their rows. The names stay plain
    // char pointers because addRow() formats them with %s.
    const struct {
        const char* name;
        Cause cause;
        const char* words;
    } causes[] = {
        {"a folder not made", Cause::FolderNotMade, "its folder cannot be made"},
        {"not a file", Cause::NotAFile, "it is not a file that can be read"},
        {"no SQLite driver", Cause::NoSqliteDriver, "Qt's SQLite driver is not installed (libqt6sql6-sqlite)"},
    };
    for (const auto& cause : causes) {
        QTest::addRow("cannot open: %s", cause.name)
            << statusOf(Kind::CannotOpen, cause.cause) << int(CatalogueUse::Reading)
            << file + QStringLiteral(" cannot be opened: ") + QString::fromUtf8(cause.words)
                   + QStringLiteral(".\r\nThe printed labels cannot be shown.");
    }
    CatalogueStatus walAlone = statusOf(Kind::Damaged, Cause::WalWithoutFile);
    walAlone.keptAs = damaged.keptAs;
    QTest::addRow("damaged: a WAL without its file, while deleting")
        << walAlone << int(CatalogueUse::Deleting)
        << file
               + QStringLiteral(" was damaged: its WAL was left without it.\r\nIt is kept as "
                                "/home/ada/.local/share/Quillet/labels.sqlite.damaged-20261220-1530, and a new "
                                "catalogue was started.");
    QTest::addRow("cannot move aside")
        << statusOf(Kind::CannotMoveAside, QStringLiteral("Permission denied")) << int(CatalogueUse::Recording)
        << file + QStringLiteral(" is damaged, and it cannot be moved aside: Permission denied.") + notKept;
    // The reason given here does not appear in the expected text: for a locked file, as for a full
    // disk, the message has its own words.
    QTest::addRow("locked past the time allowed, while deleting")
        << statusOf(Kind::Locked, QStringLiteral("database is locked")) << int(CatalogueUse::Deleting)
        << file
               + QStringLiteral(" is in use by another program, and did not come free in time.\r\nThe label was "
                                "not deleted.");
    QTest::addRow("disk full") << statusOf(Kind::DiskFull, QStringLiteral("database or disk is full"))
                               << int(CatalogueUse::Recording)
                               << file + QStringLiteral(" cannot grow: the disk is full.") + notKept;
    // Only the 3 comes from the status. The highest version known, 1, has to come from the code
    // that words the message.
    CatalogueStatus newer = statusOf(Kind::TooNew);
    newer.version = 3;
    QTest::addRow("too new: left as it is, while reading")
        << newer << int(CatalogueUse::Reading)
        << file
               + QStringLiteral(" was written by a newer Quillet (catalogue version 3; this one knows up to version "
                                "1), and is left as it is.\r\nThe printed labels cannot be shown.");
    // With no wording of its own for this kind, the message passes on the reason as it is and adds
    // the full stop.
    QTest::addRow("anything else, in SQLite's words")
        << statusOf(Kind::Failed, QStringLiteral("disk I/O error")) << int(CatalogueUse::Recording)
        << file + QStringLiteral(" could not be used: disk I/O error.") + notKept;
}

void SearchTextTest::messages()
{
    QFETCH(CatalogueStatus, status);
    QFETCH(int, use);
    QFETCH(QString, expected);
    QCOMPARE(catalogueMessage(status, static_cast<CatalogueUse>(use)), expected);
}

QTEST_GUILESS_MAIN(SearchTextTest)
#include "tst_searchtext.moc"
