// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/listrows.h"
#include "tests/support/warnings.h"
#include "views/entrylist.h"

#include <QTest>

using namespace quillet;
using namespace quillet::testing;

// Checks that the entry list sorts what is added to it and that removing an entry leaves no other
// one selected. Each test fills a list of its own through addEntry and then compares its rows with
// literal texts. The return value of removeSelected tells whether there was anything to remove.
class TestEntryList : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void keepsEntriesInReadingOrder();
    void removeLeavesNothingSelected();
};

void TestEntryList::keepsEntriesInReadingOrder()
{
    EntryList list(nullptr);
    for (const QString& entry : {QStringLiteral("REPORT"), QStringLiteral("b"), QStringLiteral("report"),
                                 QStringLiteral("\u00e9t\u00e9"), QStringLiteral("A")}) {
        list.addEntry(entry);
    }
    // Letters come before case and accents: the accented word falls between b and r, and of two
    // equal words the lower-case one leads.
    QCOMPARE(rowsOf(&list), (QStringList{"A", "b", QStringLiteral("\u00e9t\u00e9"), QStringLiteral("report"),
                                         QStringLiteral("REPORT")}));
}

void TestEntryList::removeLeavesNothingSelected()
{
    EntryList list(nullptr);
    for (const QString& entry : {QStringLiteral("one"), QStringLiteral("three"), QStringLiteral("two")}) {
        list.addEntry(entry);
    }
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // Checked after the list is shown, since showing must not select a row either.
    QVERIFY(!list.removeSelected()); // nothing selected, nothing removed
    QCOMPARE(list.count(), 3);

    list.setCurrentRow(0);
    QVERIFY(list.removeSelected());
    QCOMPARE(rowsOf(&list), (QStringList{"three", "two"}));
    QVERIFY(list.selectedItems().isEmpty());
    // So a second press removes nothing.
    QVERIFY(!list.removeSelected());
    QCOMPARE(list.count(), 2);

    // The last one likewise.
    list.setCurrentRow(1);
    // With the last row gone there is none below it to move to; the row above must not become
    // selected.
    QVERIFY(list.removeSelected());
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(rowsOf(&list), QStringList{"three"});
}

QTEST_MAIN(TestEntryList)
#include "tst_entrylist.moc"
