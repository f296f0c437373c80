// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet in the tray: which labels are used, kept as text between runs,
// which one comes next, and which free labels Copies takes.

#include "sheet/sheetstate.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// The optional is dereferenced unchecked, so the index must be 0 to 8; fromIndex() gives nothing
// for -1 or 9.
Label at(int index) { return *Label::fromIndex(index); }

// Keeps the order given, which matters because QCOMPARE compares lists element by element.
QList<Label> labels(std::initializer_list<int> indexes)
{
    QList<Label> list;
    for (const int index : indexes) {
        list += at(index);
    }
    return list;
}

} // namespace

// addColumn() and QFETCH carry the expected labels as a meta-type. The macro has to stand outside
// every namespace, hence the qualified name.
Q_DECLARE_METATYPE(QList<quillet::Label>)

class SheetStateTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, and again before each data row.
    void init() { failOnStrayWarnings(); }
    void readsBackWhatItWrote();
    void anythingElseIsANewSheet_data();
    void anythingElseIsANewSheet();
    void nextFreeGoesOnInReadingOrder();
    void copiesCheckTheFreeLabelsFromTheChosenOn_data();
    void copiesCheckTheFreeLabelsFromTheChosenOn();
};

void SheetStateTest::readsBackWhatItWrote()
{
    SheetState state;
    QVERIFY(state.isNew());
    QCOMPARE(state.toText(), QStringLiteral("000000000"));
    state.setUsed(at(0));
    state.setUsed(at(1));
    state.setUsed(at(8));
    // The character at position i stands for label i, 1 for used and 0 for free: labels 0, 1 and 8
    // give ones in the first, second and last places.
    QCOMPARE(state.toText(), QStringLiteral("110000001"));
    const SheetState back = SheetState::fromText(state.toText());
    QCOMPARE(back, state);
    QVERIFY(back.isUsed(at(1)) && !back.isUsed(at(2)));
    QVERIFY(!Label::fromIndex(9) && !Label::fromIndex(-1)); // no such label
}

void SheetStateTest::anythingElseIsANewSheet_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << QString();
    QTest::newRow("too short") << QStringLiteral("11");
    QTest::newRow("too long") << QStringLiteral("1100000000");
    QTest::newRow("other characters") << QStringLiteral("11x000000");
    // Nine characters long, like a valid text, so a check of the length alone would let it
    // through.
    QTest::newRow("a list, not the text") << QStringLiteral("1,1,0,0,0");
    QTest::newRow("spaces around") << QStringLiteral(" 11000000 ");
}

void SheetStateTest::anythingElseIsANewSheet()
{
    QFETCH(QString, text);
    // A bad text is dropped whole: the leading 11 of "11x000000" must not leave labels 0 and 1
    // used.
    QVERIFY(SheetState::fromText(text).isNew());
}

void SheetStateTest::nextFreeGoesOnInReadingOrder()
{
    SheetState state = SheetState::fromText(QStringLiteral("110100000"));
    QCOMPARE(state.firstFree(), at(2));
    // The search begins after the label given, which need not be free itself: label 1 is used
    // here.
    QCOMPARE(state.nextFreeAfter(at(1)), at(2));
    QCOMPARE(state.nextFreeAfter(at(2)), at(4)); // 3 is used
    state = SheetState::fromText(QStringLiteral("011111110"));
    // Only 0 and 8 are free, so each one's next is the other.
    QCOMPARE(state.nextFreeAfter(at(8)), at(0)); // round to the top left
    QCOMPARE(state.nextFreeAfter(at(0)), at(8));
    state = SheetState::fromText(QStringLiteral("111111111"));
    QVERIFY(state.isFull());
    QCOMPARE(state.firstFree(), std::nullopt);
    QCOMPARE(state.nextFreeAfter(at(4)), std::nullopt);
}

void SheetStateTest::copiesCheckTheFreeLabelsFromTheChosenOn_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QList<Label>>("expected");
    QTest::newRow("new sheet: the chosen one and the two after it") << QString() << 0 << 3 << labels({0, 1, 2});
    QTest::newRow("used ones are passed over") << QStringLiteral("010100000") << 0 << 3 << labels({0, 2, 4});
    QTest::newRow("a used chosen one: the free ones after it")
        << QStringLiteral("100000000") << 0 << 2 << labels({1, 2});
    // Labels are taken in the order 7, 8, 0, 1, but the result is sorted by index.
    QTest::newRow("round from the bottom right, told in reading order") << QString() << 7 << 4 << labels({0, 1, 7, 8});
    QTest::newRow("fewer free than asked: as many as there are")
        << QStringLiteral("111111100") << 3 << 9 << labels({7, 8});
    QTest::newRow("a full sheet: none") << QStringLiteral("111111111") << 4 << 3 << QList<Label>{};
}

void SheetStateTest::copiesCheckTheFreeLabelsFromTheChosenOn()
{
    QFETCH(QString, sheet);
    QFETCH(int, chosen);
    QFETCH(int, copies);
    QFETCH(QList<Label>, expected);
    // The chosen index must be 0 to 8 in every row, as the optional is dereferenced unchecked.
    QCOMPARE(SheetState::fromText(sheet).freeLabelsFrom(*Label::fromIndex(chosen), copies), expected);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(SheetStateTest)
#include "tst_sheetstate.moc"
