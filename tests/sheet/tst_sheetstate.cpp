// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet in the tray: which labels are used, kept as text between runs,
// and which one comes next.

#include "sheet/sheetstate.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Drives SheetState mainly through its text form: marks labels and writes them out, reads texts
// back, and asks for the free labels in a text whose used places are known. The character at
// position i stands for the label at index i. The helper dereferences an optional, so it may be
// given only 0 to 8.
Label at(int index) { return *Label::fromIndex(index); }

} // namespace

class SheetStateTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and data row; the warning rule lasts for one
    // run, so it has to be set again each time.
    void init() { failOnStrayWarnings(); }
    void readsBackWhatItWrote();
    void anythingElseIsANewSheet_data();
    void anythingElseIsANewSheet();
    void nextFreeGoesOnInReadingOrder();
};

void SheetStateTest::readsBackWhatItWrote()
{
    SheetState state;
    QVERIFY(state.isNew());
    QCOMPARE(state.toText(), QStringLiteral("000000000"));
    state.setUsed(at(0));
    state.setUsed(at(1));
    state.setUsed(at(8));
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
    // Nine characters, so a check of the length alone would let this through.
    QTest::newRow("a list, not the text") << QStringLiteral("1,1,0,0,0");
    QTest::newRow("spaces around") << QStringLiteral(" 11000000 ");
}

void SheetStateTest::anythingElseIsANewSheet()
{
    QFETCH(QString, text);
    // The rows with text all hold a 1, so a reader that kept the part it understood would fail
    // here.
    QVERIFY(SheetState::fromText(text).isNew());
}

void SheetStateTest::nextFreeGoesOnInReadingOrder()
{
    SheetState state = SheetState::fromText(QStringLiteral("110100000"));
    QCOMPARE(state.firstFree(), at(2));
    QCOMPARE(state.nextFreeAfter(at(1)), at(2));
    // The search starts behind the label given: 2 is free itself, but the answer is 4.
    QCOMPARE(state.nextFreeAfter(at(2)), at(4)); // 3 is used
    state = SheetState::fromText(QStringLiteral("011111110"));
    QCOMPARE(state.nextFreeAfter(at(8)), at(0)); // round to the top left
    QCOMPARE(state.nextFreeAfter(at(0)), at(8));
    state = SheetState::fromText(QStringLiteral("111111111"));
    QVERIFY(state.isFull());
    QCOMPARE(state.firstFree(), std::nullopt);
    // With nothing free, going round must still come to an end.
    QCOMPARE(state.nextFreeAfter(at(4)), std::nullopt);
}

QTEST_GUILESS_MAIN(SheetStateTest)
#include "tst_sheetstate.moc"
