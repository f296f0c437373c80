// SPDX-License-Identifier: GPL-3.0-or-later
// The two rules of words that several layers share: the entry a file name
// becomes (the form adds it, a search typed with the file name finds it) and
// a list of names in a sentence (the used-label question, the sheet's
// description, the Fit line).

#include "tests/support/warnings.h"
#include "text/text.h"

#include <QTest>

using namespace quillet;

// Checks the two word rules, entryFor and listed, against tables of inputs and exact expected
// strings. Qt Test pairs each slot with the slot of the same name ending in _data: that one fills
// the table, then the test runs once for each row and fetches the columns by name. init runs
// before each of those runs, so a stray warning is laid to the row that caused it.
class WordsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }
    void entryDropsTheLastExtension_data();
    void entryDropsTheLastExtension();
    void listsReadAsASentence_data();
    void listsReadAsASentence();
};

void WordsTest::entryDropsTheLastExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("entry");
    QTest::newRow("the extension goes") << "REPORT.DOC"
                                        << "REPORT";
    QTest::newRow("a long extension goes too") << "photo.jpeg"
                                               << "photo";
    QTest::newRow("only the last of two") << "archive.tar.gz"
                                          << "archive.tar";
    QTest::newRow("no dot: whole") << "Makefile"
                                   << "Makefile";
    // The last dot is at index 0 here, so cutting at it would leave an empty entry; the whole name
    // stays instead.
    QTest::newRow("a dot that opens the name is no extension") << ".profile"
                                                               << ".profile";
    QTest::newRow("a dot at the end leaves the name") << "NOTES."
                                                      << "NOTES";
    // An empty name has no dot to cut at and gives an empty entry.
    QTest::newRow("nothing") << ""
                             << "";
}

void WordsTest::entryDropsTheLastExtension()
{
    QFETCH(QString, file);
    QFETCH(QString, entry);
    QCOMPARE(entryFor(file), entry);
}

void WordsTest::listsReadAsASentence_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("beforeLast");
    QTest::addColumn<QString>("sentence");
    const QString plain = QStringLiteral(" and ");
    QTest::newRow("none") << QStringList() << plain << "";
    QTest::newRow("one alone") << QStringList{"top left"} << plain << "top left";
    QTest::newRow("two joined by and") << QStringList{"top left", "centre"} << plain << "top left and centre";
    // With three items both separators are used: a comma and a space between the first two,
    // beforeLast once before the third.
    QTest::newRow("commas, and before the last")
        << QStringList{"top left", "centre", "bottom right"} << plain << "top left, centre and bottom right";
    // The caller's beforeLast brings its own comma and spaces and goes in unchanged; with two
    // items it is the sole separator.
    QTest::newRow("clauses with commas of their own: a comma before and too")
        << QStringList{"it ends 2 lines low", "3 characters right"} << QStringLiteral(", and ")
        << "it ends 2 lines low, and 3 characters right";
}

void WordsTest::listsReadAsASentence()
{
    QFETCH(QStringList, items);
    QFETCH(QString, beforeLast);
    QFETCH(QString, sentence);
    QCOMPARE(listed(items, beforeLast), sentence);
}

// Strings need no window, so this runs on a core application without a display.
QTEST_GUILESS_MAIN(WordsTest)
#include "tst_words.moc"
