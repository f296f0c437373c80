// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/labelpage.h"
#include "tests/support/fulllabel.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;
using quillet::testing::expectedPosition;
using quillet::testing::expectedPositions;

namespace {

// Compares label pages with pages built by hand from counted spaces. The data functions pair a job
// with the page or the cuts expected, and the tests hold labelPage, labelPageCuts and mergedPage
// against them. Lines and cells count from 0: for a label at a given line, the name is on line + 2
// and the ten entries run from line + 4 to line + 13, so its page has line + 14 lines. A label's
// text ends 25 cells after its column, and whatever lies beyond is reported as cut. The merged
// pages are checked against the single ones, so the page tests carry the rest.
QString sp(qsizetype n) { return QString(n, QLatin1Char(' ')); }

// The page as it should be: `line` + 2 single spaces, the name line, an empty
// line, then the ten entry lines given.
QStringList expectedPage(int line, const QString& nameLine, const QStringList& entryLines)
{
    QStringList page;
    for (int i = 0; i < line + 2; ++i) {
        page += QStringLiteral(" ");
    }
    page += nameLine;
    page += QString();
    page += entryLines;
    return page;
}

// An empty entry is still padded to ten cells, and the trailing spaces stay. At column 27 each
// line is 37 spaces.
QStringList blankEntryLines(int column) { return QStringList(10, sp(column + 10)); }

// Leaves the entries and comments as a new LabelJob has them; callers fill in those they need.
LabelJob job(int column, int line, const QString& name)
{
    LabelJob j;
    j.column = column;
    j.line = line;
    j.diskName = name;
    return j;
}

// What a page holds at a cell: a line that ends before it holds a space there.
QChar cellOf(const QStringList& page, qsizetype line, qsizetype column)
{
    // Checks the line before the column, so pages of different lengths and lines with ragged ends
    // can be compared cell by cell.
    return line < page.size() && column < page.at(line).size() ? page.at(line).at(column) : QLatin1Char(' ');
}

// Takes the place from the tests' own table of positions and not from the code under test.
LabelPlace placeOf(int position) { return {expectedPosition(position).column, expectedPosition(position).line}; }

// Whether a cell lies on the label at `place`: its 25 cells across, and its
// 18 lines down from the first line of its row.
bool onLabel(const LabelPlace& place, qsizetype line, qsizetype column)
{
    return column >= place.column && column < place.column + labelWidth && line >= place.line && line < place.line + 18;
}

} // namespace

class LabelPageTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }

    void page_data();
    void page();
    void nineLabels_data();
    void nineLabels();
    void whatThePageCuts_data();
    void whatThePageCuts();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void documentIsLinesEachEndedByLineFeed();
    void asciiPrintsAsItselfButItsControls();
    void mergedPageHoldsEachLabelAsItsOwnPage_data();
    void mergedPageHoldsEachLabelAsItsOwnPage();
    void mergedPageOfOneLabelIsItsPage_data();
    void mergedPageOfOneLabelIsItsPage();
    void mergedPageKeepsANameWiderThanItsLabelOffItsNeighbour();
};

void LabelPageTest::page_data()
{
    QTest::addColumn<LabelJob>("job");
    QTest::addColumn<QStringList>("expected");

    // A name starts at (25 - length) / 2 + column, and half is rounded to even only after the
    // column is added. Four letters give 10.5 on the left, so 10, but 37.5 in the centre, so 38.
    // Rounding before adding the column would give 37 there.
    QTest::newRow("short name centred, half rounded down to even")
        << job(0, 3, QStringLiteral("DISK")) << expectedPage(3, sp(10) + QStringLiteral("DISK"), blankEntryLines(0));
    QTest::newRow("centre column: 37.5 rounds up to even 38")
        << job(27, 3, QStringLiteral("DISK")) << expectedPage(3, sp(38) + QStringLiteral("DISK"), blankEntryLines(27));
    QTest::newRow("right column: 65.5 rounds to 66")
        << job(55, 3, QStringLiteral("DISK")) << expectedPage(3, sp(66) + QStringLiteral("DISK"), blankEntryLines(55));
    QTest::newRow("bottom row: 41 single-space lines before the name")
        << job(0, 39, QStringLiteral("DISK")) << expectedPage(39, sp(10) + QStringLiteral("DISK"), blankEntryLines(0));

    // Twenty letters leave five cells over, 2.5 on each side. The centre and right labels start at
    // 30 and 58, one cell further right than 2 added to their columns would be.
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    QTest::newRow("20-character name, left: 2.5 gives 2")
        << job(0, 3, twenty) << expectedPage(3, sp(2) + twenty, blankEntryLines(0));
    QTest::newRow("20-character name, centre: 29.5 gives 30")
        << job(27, 3, twenty) << expectedPage(3, sp(30) + twenty, blankEntryLines(27));
    QTest::newRow("20-character name, right: 57.5 gives 58")
        << job(55, 3, twenty) << expectedPage(3, sp(58) + twenty, blankEntryLines(55));
    QTest::newRow("odd name length needs no rounding: 5 characters give 10")
        << job(0, 3, QStringLiteral("DISKS")) << expectedPage(3, sp(10) + QStringLiteral("DISKS"), blankEntryLines(0));

    {
        // Entries are padded to ten cells, so comments line up at cell 10. The last two comments
        // have no entry beside them and are still set in by ten spaces.
        LabelJob j = job(0, 3, QStringLiteral("WORK"));
        j.entries = {QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("GAMMA")};
        j.comments = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four"),
                      QStringLiteral("five")};
        QStringList lines = blankEntryLines(0);
        lines[0] = QStringLiteral("ALPHA     one");
        lines[1] = QStringLiteral("BETA      two");
        lines[2] = QStringLiteral("GAMMA     three");
        lines[3] = sp(10) + QStringLiteral("four");
        lines[4] = sp(10) + QStringLiteral("five");
        QTest::newRow("entries and comments share their lines")
            << j << expectedPage(3, sp(10) + QStringLiteral("WORK"), lines);
    }
    {
        // Ten letters leave no padding, and no space is put in to part the entry from its comment.
        LabelJob j = job(27, 21, QStringLiteral("WORK"));
        j.entries[0] = QStringLiteral("TENLETTERS");
        j.comments[0] = QStringLiteral("note");
        QStringList lines = blankEntryLines(27);
        lines[0] = sp(27) + QStringLiteral("TENLETTERSnote");
        QTest::newRow("entry of exactly ten is followed directly by its comment")
            << j << expectedPage(21, sp(38) + QStringLiteral("WORK"), lines);
    }
    {
        // An entry is not cut at ten cells; it pushes its comment along. Here 18 cells are taken,
        // 7 of the 25 remain, and "fifteen" fills them.
        LabelJob j = job(0, 3, QStringLiteral("WORK"));
        j.entries[0] = QStringLiteral("AVERYLONGENTRYNAME"); // 18
        j.comments[0] = QStringLiteral("fifteen chars!!");   // 15
        QStringList lines = blankEntryLines(0);
        lines[0] = QStringLiteral("AVERYLONGENTRYNAMEfifteen"); // cut at cell 25
        QTest::newRow("long entry cut at the label edge")
            << j << expectedPage(3, sp(10) + QStringLiteral("WORK"), lines);
    }
    {
        // Of the 36 characters, 25 fit. They take cells 55 to 79, so the line is exactly 80 long.
        LabelJob j = job(55, 3, QStringLiteral("WORK"));
        j.entries[1] = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QStringList lines = blankEntryLines(55);
        lines[1] = sp(55) + QStringLiteral("0123456789ABCDEFGHIJKLMNO");
        QTest::newRow("right column line never passes cell 80")
            << j << expectedPage(3, sp(66) + QStringLiteral("WORK"), lines);
    }
    {
        // Each control character gives one "?", so the widths hold: the name is five cells and
        // starts at 10. Left as it is, the newline would split the name's line in two.
        LabelJob j = job(0, 3, QStringLiteral("A\tB\nC"));
        j.entries[0] = QStringLiteral("x\fy\x1b") + QChar(0x85);
        j.comments[0] = QStringLiteral("z") + QChar(0x7F);
        QStringList lines = blankEntryLines(0);
        lines[0] = QStringLiteral("x?y??     z?");
        QTest::newRow("control characters print as ?") << j << expectedPage(3, sp(10) + QStringLiteral("A?B?C"), lines);
    }
    {
        // U+1F4BE, a floppy disk emoji, takes one cell as "?".
        LabelJob j = job(0, 3, QStringLiteral("BACKUP ") + QString::fromUcs4(U"\U0001F4BE"));
        // The emoji is two QChars in a QString, so the replacement has to go by code point to give
        // one "?". The name is then eight cells, and 8.5 rounds to 8.
        QTest::newRow("character outside the BMP prints as one ?")
            << j << expectedPage(3, sp(8) + QStringLiteral("BACKUP ?"), blankEntryLines(0));
    }
    {
        // Counting UTF-8 bytes would make "Café" five wide and "Zoë" four; in cells they are four
        // and three, so seven spaces follow the entry.
        LabelJob j = job(0, 3, QStringLiteral("Café"));
        j.entries[0] = QStringLiteral("Zoë");
        j.comments[0] = QStringLiteral("été");
        QStringList lines = blankEntryLines(0);
        lines[0] = QStringLiteral("Zoë       été");
        QTest::newRow("a multibyte character is one cell")
            << j << expectedPage(3, sp(10) + QStringLiteral("Café"), lines);
    }
    {
        // Zoë as Zoe and U+0308: three cells, centred at 11, not four at 10.
        LabelJob j = job(0, 3, QStringLiteral("Zoe\u0308"));
        // Composed, the entry has four cells and gets six spaces. Counted as typed it would have
        // five and get only five.
        j.entries[0] = QStringLiteral("Cafe\u0301");
        j.comments[0] = QStringLiteral("e\u0301te\u0301");
        QStringList lines = blankEntryLines(0);
        lines[0] = QStringLiteral("Caf\u00e9      \u00e9t\u00e9");
        QTest::newRow("decomposed accents are composed: name centred and entry padded as composed")
            << j << expectedPage(3, sp(11) + QStringLiteral("Zo\u00eb"), lines);
    }
    {
        LabelJob j = job(0, 3, QStringLiteral("WORK"));
        // The letter and its mark make two cells, so eight spaces follow and the comment still
        // begins at cell 10.
        j.entries[0] = QStringLiteral("q\u0301");
        j.comments[0] = QStringLiteral("x");
        QStringList lines = blankEntryLines(0);
        lines[0] = QStringLiteral("q\u0301        x");
        QTest::newRow("a mark with no composed form keeps a cell of its own")
            << j << expectedPage(3, sp(10) + QStringLiteral("WORK"), lines);
    }
    {
        LabelJob j = job(0, 3, QStringLiteral("WORK"));
        // The line is composed after entry and comment are joined. Composing each field alone
        // would leave the mark loose at cell 10.
        j.entries[0] = QStringLiteral("TENLETTERE");
        j.comments[0] = QStringLiteral("\u0301note");
        QStringList lines = blankEntryLines(0);
        lines[0] = QStringLiteral("TENLETTER\u00c9note");
        QTest::newRow("a comment's leading mark goes onto the last letter of a ten-cell entry")
            << j << expectedPage(3, sp(10) + QStringLiteral("WORK"), lines);
    }
    {
        // U+0958 is two code points in form C; U+FA6C stands for U+242EE,
        // outside the BMP.
        LabelJob j = job(0, 3, QStringLiteral("WORK"));
        // The first letter becomes two cells in form C and gets eight spaces. The comment's first
        // character prints as "?" only because composing comes before the test for what prints: as
        // typed, it lies within the BMP.
        j.entries[0] = QStringLiteral("\u0958");
        j.comments[0] = QStringLiteral("\ufa6c!");
        QStringList lines = blankEntryLines(0);
        lines[0] = QStringLiteral("\u0915\u093c        ?!");
        QTest::newRow("cells are counted in form C, outside the BMP too")
            << j << expectedPage(3, sp(10) + QStringLiteral("WORK"), lines);
    }
    {
        // These characters show nothing or break a line, yet each takes a cell as "?". The name is
        // five cells and starts at 10, and the second entry, at eleven cells, gets no padding.
        LabelJob j = job(0, 3, QStringLiteral("DI\ufeffSK"));
        j.entries[0] = QStringLiteral("a\u200db");
        j.comments[0] = QStringLiteral("one\u2028two\u2029\u200f");
        j.entries[1] = QStringLiteral("soft\u00adhyphen");
        QStringList lines = blankEntryLines(0);
        lines[0] = QStringLiteral("a?b       one?two??");
        lines[1] = QStringLiteral("soft?hyphen");
        QTest::newRow("format characters and line and paragraph separators print as ?")
            << j << expectedPage(3, sp(10) + QStringLiteral("DI?SK"), lines);
    }
    {
        // The name is not trimmed or taken as empty: two cells give 11.5, which rounds to 12, so
        // the line is 14 spaces.
        LabelJob j = job(0, 3, QStringLiteral("  "));
        QTest::newRow("a name of spaces is printed as it is")
            << j << expectedPage(3, sp(12) + QStringLiteral("  "), blankEntryLines(0));
    }
}

void LabelPageTest::page()
{
    QFETCH(LabelJob, job);
    QFETCH(QStringList, expected);
    const QStringList actual = labelPage(job);
    QCOMPARE(actual.size(), job.line + 14);
    QCOMPARE(actual, expected);
}

void LabelPageTest::nineLabels_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("line");
    // The three lines and three columns make nine rows, each named by its column and line, such as
    // "27,21".
    for (const int line : {3, 21, 39}) {
        for (const int column : {0, 27, 55}) {
            QTest::addRow("%d,%d", column, line) << column << line;
        }
    }
}

void LabelPageTest::nineLabels()
{
    QFETCH(int, column);
    QFETCH(int, line);
    // Five letters centre without rounding, so the name starts at column + 10 on all nine labels.
    // Filling the tenth entry puts known text on the page's last line.
    LabelJob j = job(column, line, QStringLiteral("NAME1"));
    j.entries[9] = QStringLiteral("LAST");
    j.comments[9] = QStringLiteral("comment");
    const QStringList page = labelPage(j);
    QCOMPARE(page.size(), line + 14);
    for (int i = 0; i < line + 2; ++i) {
        QCOMPARE(page.at(i), QStringLiteral(" "));
    }
    QCOMPARE(page.at(line + 2), sp(column + 10) + QStringLiteral("NAME1"));
    QCOMPARE(page.at(line + 3), QString());
    QCOMPARE(page.last(), sp(column) + QStringLiteral("LAST      comment"));
    // No line may pass its label's right edge, which is at 25, 52 or 80 cells according to the
    // column.
    for (const QString& text : page) {
        QVERIFY(text.size() <= column + labelWidth);
    }
}

void LabelPageTest::whatThePageCuts_data()
{
    QTest::addColumn<LabelJob>("job");
    QTest::addColumn<QList<FieldCut>>("cuts");
    using Field = FieldCut::Field;

    {
        // The entry is padded to 10 and the comment has 15, so the line is exactly full at 25 and
        // nothing is lost.
        LabelJob j = job(0, 3, QStringLiteral("WORK"));
        j.entries[0] = QStringLiteral("ALPHA");
        j.comments[0] = QStringLiteral("fifteen chars!!");
        QTest::newRow("nothing cut: every field within the label's width") << j << QList<FieldCut>{};
    }
    {
        LabelJob j = job(0, 3, QStringLiteral("WORK"));
        j.entries[0] = QStringLiteral("AVERYLONGENTRYNAME");
        j.comments[0] = QStringLiteral("fifteen chars!!");
        QTest::newRow("long entry: its comment cut at the label edge")
            << j << QList<FieldCut>{{Field::Comment, 0, 7, 25, QStringLiteral(" chars!!")}};
    }
    {
        LabelJob j = job(55, 3, QStringLiteral("WORK"));
        j.entries[1] = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        j.comments[1] = QStringLiteral("note");
        QTest::newRow("entry past the edge: its end, then its whole comment, each from where it would have been")
            << j
            << QList<FieldCut>{{Field::Entry, 1, 8, 80, QStringLiteral("PQRSTUVWXYZ")},
                               {Field::Comment, 1, 8, 91, QStringLiteral("note")}};
    }
    // 27 cells give (25 - 27) / 2 = -1. In the centre the name starts at 26, runs to 52 and loses
    // that last cell. On the left it cannot start before 0, so it runs to 26 and loses cells 25
    // and 26.
    const QString name27(27, QLatin1Char('N'));
    QTest::newRow("a name longer than the label, centre column: one cell left of it, one cut at its right")
        << job(27, 21, name27) << QList<FieldCut>{{Field::DiskName, 0, 23, 52, QStringLiteral("N")}};
    QTest::newRow("a name longer than the label, left column: no room left of it, two cut")
        << job(0, 3, name27) << QList<FieldCut>{{Field::DiskName, 0, 5, 25, QStringLiteral("NN")}};
    {
        LabelJob j = job(0, 39, QStringLiteral("WORK"));
        j.comments[9] = QString(16, QLatin1Char('e')).replace(QStringLiteral("e"), QStringLiteral("e\u0301"));
        QTest::newRow("counted in printed cells: a decomposed accent is one")
            << j << QList<FieldCut>{{Field::Comment, 9, 52, 25, QStringLiteral("\u00e9")}};
    }
    {
        LabelJob j = job(0, 3, QStringLiteral("WORK"));
        // The entry's 26th letter is the one cut, and the comment's mark composes with it. The cut
        // letter is therefore told as the entry's, and the comment's loss begins only at "x", cell
        // 26.
        j.entries[0] = QString(25, QLatin1Char('E')) + QLatin1Char('e');
        j.comments[0] = QStringLiteral("\u0301x");
        QTest::newRow("a comment's leading mark on the entry's cut letter goes with the entry")
            << j
            << QList<FieldCut>{{Field::Entry, 0, 7, 25, QStringLiteral("\u00e9")},
                               {Field::Comment, 0, 7, 26, QStringLiteral("x")}};
    }
}

void LabelPageTest::whatThePageCuts()
{
    QFETCH(LabelJob, job);
    QFETCH(QList<FieldCut>, cuts);
    QCOMPARE(labelPageCuts(job), cuts);
    // What is cut follows on from the line as printed, which is full.
    const QStringList page = labelPage(job);
    // Holds, for each line, the cell where the next cut must begin. It starts at the end of the
    // printed line and moves on by the length of each cut, for example from 80 to 91, so cuts on
    // one line must come in order from left to right. Adding text.size() works because each cell
    // cut in these rows is one QChar.
    QMap<int, qsizetype> lineEnds;
    for (const FieldCut& cut : cuts) {
        QCOMPARE(page.at(cut.line).size(), job.column + labelWidth);
        const qsizetype end = lineEnds.value(cut.line, page.at(cut.line).size());
        QCOMPARE(cut.column, end);
        lineEnds[cut.line] = end + cut.text.size();
    }
}

void LabelPageTest::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    // Halves go to the even neighbour, where std::round would turn 0.5 into 1 and 2.5 into 3.
    // Values below zero matter too: a name of 30 cells on the left label gives -2.5.
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("37.5") << 37.5 << 38;
    QTest::newRow("10.4") << 10.4 << 10;
    QTest::newRow("10.6") << 10.6 << 11;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-1.5") << -1.5 << -2;
}

void LabelPageTest::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(roundHalfToEven(value), rounded);
}

void LabelPageTest::documentIsLinesEachEndedByLineFeed()
{
    // The last line gets its line feed as well, and an empty line becomes a line feed alone. The ë
    // is written as UTF-8, the two bytes C3 AB.
    const QByteArray document = labelDocument({QStringLiteral(" "), QStringLiteral("Zoë"), QString()});
    QCOMPARE(document, QByteArray(" \nZo\xc3\xab\n\n"));
}

void LabelPageTest::asciiPrintsAsItselfButItsControls()
{
    // Every code point below 0x80, alone and after a letter, so that both
    // edges of what prints (0x1F and 0x20, 0x7E and 0x7F) are crossed.
    for (char16_t code = 0; code < 0x80; ++code) {
        // Built from a QChar and not from a C string, so that code 0 gives a string of one
        // character instead of an empty one.
        const QString c(QChar{code});
        const QString expected = code < 0x20 || code == 0x7F ? QStringLiteral("?") : c;
        QCOMPARE(printable(c), expected);
        QCOMPARE(printable(QStringLiteral("A") + c), QStringLiteral("A") + expected);
    }
}

void LabelPageTest::mergedPageHoldsEachLabelAsItsOwnPage_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Starting b at a + 1 takes each pair once and never a label with itself; nine positions give
    // 36 rows.
    for (int a = 0; a < static_cast<int>(expectedPositions.size()); ++a) {
        for (int b = a + 1; b < static_cast<int>(expectedPositions.size()); ++b) {
            QTest::addRow("%s and %s", expectedPosition(a).question, expectedPosition(b).question) << a << b;
        }
    }
}

// For every two labels of the sheet and a label that fills its cells: each
// label's cells of the merged page are what its own page puts there, and
// every other cell is blank.
void LabelPageTest::mergedPageHoldsEachLabelAsItsOwnPage()
{
    QFETCH(int, first);
    QFETCH(int, second);
    const QList<LabelPlace> places{placeOf(first), placeOf(second)};
    // The job carries the place 0, 3, but the merged page goes by the places handed in, so the
    // same job serves for every pair.
    const LabelJob full = testing::fullLabel(0, 3);
    const QStringList merged = mergedPage(full, places);

    qsizetype longest = 0;
    for (const LabelPlace& place : places) {
        const QStringList own = labelPage(testing::fullLabel(place.column, place.line));
        longest = std::max(longest, own.size());
        // A label's own page ends after line + 13, so the last four of the 18 lines read as blank
        // through cellOf, unless the other page's text were to stray there.
        for (qsizetype line = place.line; line < place.line + 18; ++line) {
            for (qsizetype column = place.column; column < place.column + labelWidth; ++column) {
                QVERIFY2(cellOf(merged, line, column) == cellOf(own, line, column),
                         qPrintable(QStringLiteral("line %1, cell %2").arg(line).arg(column)));
            }
        }
    }
    // The merged page ends where the longer of the two pages ends, with no lines added below.
    QCOMPARE(merged.size(), longest);
    for (qsizetype line = 0; line < merged.size(); ++line) {
        for (qsizetype column = 0; column < merged.at(line).size(); ++column) {
            // Catches text in the gaps between labels, such as cells 25 and 26, or 52 to 54, which
            // the comparison above does not visit.
            if (!onLabel(places.at(0), line, column) && !onLabel(places.at(1), line, column)) {
                QVERIFY2(merged.at(line).at(column) == QLatin1Char(' '),
                         qPrintable(QStringLiteral("line %1, cell %2 is off both labels").arg(line).arg(column)));
            }
        }
    }
}

void LabelPageTest::mergedPageOfOneLabelIsItsPage_data()
{
    QTest::addColumn<int>("position");
    for (int i = 0; i < static_cast<int>(expectedPositions.size()); ++i) {
        QTest::addRow("%s", expectedPosition(i).question) << i;
    }
}

// Several Labels with one label chosen prints what Print prints.
void LabelPageTest::mergedPageOfOneLabelIsItsPage()
{
    QFETCH(int, position);
    const LabelPlace place = placeOf(position);
    const LabelJob full = testing::fullLabel(place.column, place.line);
    // Comparing the bytes also covers trailing spaces and the single-space lines at the top. With
    // no places, the page has no lines at all.
    QCOMPARE(labelDocument(mergedPage(full, {place})), labelDocument(labelPage(full)));
    QVERIFY(mergedPage(full, {}).isEmpty());
}

// A name of more cells than the label (a decomposed character of form C
// takes two) starts left of its label on its own page; on the merged page
// that part stays off the neighbour's cells.
void LabelPageTest::mergedPageKeepsANameWiderThanItsLabelOffItsNeighbour()
{
    // The job's own place, 0, 3, is not among those merged below; only its text is used.
    LabelJob wide = job(0, 3, QString(31, QLatin1Char('W')));
    const QStringList own = labelPage(job(27, 3, wide.diskName));
    QCOMPARE(own.at(5).indexOf(QLatin1Char('W')), 24); // (25 - 31) / 2 + 27 rounds to 24
    const QStringList merged = mergedPage(wide, {{0, 21}, {27, 3}});
    QCOMPARE(merged.at(5), sp(27) + QString(25, QLatin1Char('W')));
}

QTEST_GUILESS_MAIN(LabelPageTest)
#include "tst_labelpage.moc"
