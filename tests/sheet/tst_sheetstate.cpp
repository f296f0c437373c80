// The sheet in the tray: which labels are used, kept as text between runs,
// and which one comes next.

#include "sheet/sheetstate.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;
using namespace quillet::testing;

class SheetStateTest : public QObject {
    Q_OBJECT
private slots:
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
    state.setUsed(0);
    state.setUsed(1);
    state.setUsed(8);
    state.setUsed(9); // no such label
    QCOMPARE(state.toText(), QStringLiteral("110000001"));
    const SheetState back = SheetState::fromText(state.toText());
    QCOMPARE(back.used(), state.used());
    QVERIFY(back.isUsed(1) && !back.isUsed(2) && !back.isUsed(-1));
}

void SheetStateTest::anythingElseIsANewSheet_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << QString();
    QTest::newRow("too short") << QStringLiteral("11");
    QTest::newRow("too long") << QStringLiteral("1100000000");
    QTest::newRow("other characters") << QStringLiteral("11x000000");
    QTest::newRow("a list, not the text") << QStringLiteral("1,1,0,0,0");
    QTest::newRow("spaces around") << QStringLiteral(" 11000000 ");
}

void SheetStateTest::anythingElseIsANewSheet()
{
    QFETCH(QString, text);
    QVERIFY(SheetState::fromText(text).isNew());
}

void SheetStateTest::nextFreeGoesOnInReadingOrder()
{
    SheetState state = SheetState::fromText(QStringLiteral("110100000"));
    QCOMPARE(state.firstFree(), 2);
    QCOMPARE(state.nextFreeAfter(1), 2);
    QCOMPARE(state.nextFreeAfter(2), 4); // 3 is used
    state = SheetState::fromText(QStringLiteral("011111110"));
    QCOMPARE(state.nextFreeAfter(8), 0); // round to the top left
    QCOMPARE(state.nextFreeAfter(0), 8);
    state = SheetState::fromText(QStringLiteral("111111111"));
    QVERIFY(state.isFull());
    QCOMPARE(state.firstFree(), -1);
    QCOMPARE(state.nextFreeAfter(4), -1);
}

QTEST_GUILESS_MAIN(SheetStateTest)
#include "tst_sheetstate.moc"
