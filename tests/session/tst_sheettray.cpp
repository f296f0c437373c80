// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet in the tray on its own, over a fake store and fake boxes: what it
// reads and keeps, the label it names next, and the two questions it asks.
// Going on in reading order is the sheet state's (tests/sheet); the window
// showing all this is tst_sheet.cpp.

#include "session/sheettray.h"
#include "tests/support/fakes.h"
#include "tests/support/warnings.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// The question before printing on a used label names it.
QString again(const char* label)
{
    // The whole sentence is built here because the tests compare box texts in full. It is the
    // wording for one label; the plural form is spelt out in
    // severalLabelsAreAskedAboutOnceAndKeptTogether().
    return QStringLiteral("The ") + QLatin1String(label)
           + QStringLiteral(" label was already printed on. Print on it again?");
}
const QString newSheet = QStringLiteral("Start a new sheet? All nine labels will count as free.");
// Stands for an empty optional in the int columns. Label indexes start at 0, so -1 cannot be
// mistaken for one.
constexpr int none = -1;

// A tray over a store that holds `stored`, loaded, with nothing recorded yet.
struct Tray {
    // The store has to hold its text before load() reads it. The empty printer name given to
    // load() is the one whose sheet the fake keeps in `text`.
    explicit Tray(const QString& stored)
    {
        store.text = stored;
        tray.load({});
        // load() emits changed() even for an empty store, so that signal is dropped and each test
        // counts from zero.
        changed.clear();
    }

    QStringList asked() const
    {
        QStringList texts;
        for (const ShownBox& box : boxes.shown) {
            texts += box.text;
        }
        return texts;
    }

    // Declaration order matters: the tray is built from the store and the boxes, and the spy from
    // the tray. All four exist before the constructor body runs, which is why the spy sees the
    // signal of load().
    FakeSheetStore store;
    FakeBoxes boxes;
    SheetTray tray{store, boxes};
    QSignalSpy changed{&tray, &SheetTray::changed};
};

// The index is also the label's position in the sheet text, in reading order: 0 is the top left,
// and 4, the fifth character of "000010000", the middle centre.
Label label(int index) { return Label::fromIndex(index).value(); }

// Flattens "no label" to `none`, so one int column can hold either result of printedOn().
int indexOf(std::optional<Label> label) { return label ? label->index() : none; }

// A failed QCOMPARE normally returns from this helper only: the calling test is marked failed but
// goes on with its next line.
void verifyQuestion(const ShownBox& box, const QString& text)
{
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QStringLiteral("Comfirmation"));
    QCOMPARE(box.style, 4388); // Yes/No, No the default
}

} // namespace

class SheetTrayTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function, and again before each row of a test that has
    // a _data() function.
    void init() { failOnStrayWarnings(); }
    void loadsTheSheetAsItWasLeft_data();
    void loadsTheSheetAsItWasLeft();
    void asksBeforePrintingOnAUsedLabel_data();
    void asksBeforePrintingOnAUsedLabel();
    void printedLabelIsKeptAndTheNextNamed_data();
    void printedLabelIsKeptAndTheNextNamed();
    void fullSheetIsShownBeforeTheQuestion();
    void newSheetOnlyWhenAccepted_data();
    void newSheetOnlyWhenAccepted();
    void anotherWindowsLabelsAreKept();
    void labelsMarkedByHand_data();
    void labelsMarkedByHand();
    void aSheetThatCannotBeWrittenIsKeptWhileRunning();
    void severalLabelsAreAskedAboutOnceAndKeptTogether();
    void eachPrintersTrayIsItsOwn();
};

// The last row shows a limit of firstFree(): it returns a plain label, so a full sheet gives 0
// just as a new one does. Only the sheet itself tells the two apart.
void SheetTrayTest::loadsTheSheetAsItWasLeft_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("firstFree");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("nothing kept: a new sheet from the top left") << QString() << 0 << "000000000";
    QTest::newRow("as it was left: its first free label") << "110000000" << 2 << "110000000";
    QTest::newRow("unreadable: a new sheet") << "not a sheet" << 0 << "000000000";
    QTest::newRow("full: the top left all the same") << "111111111" << 0 << "111111111";
}

void SheetTrayTest::loadsTheSheetAsItWasLeft()
{
    QFETCH(QString, stored);
    QFETCH(int, firstFree);
    QFETCH(QString, loaded);
    // Built by hand instead of with Tray, whose constructor clears the spy: here the signal of
    // load() is what gets counted.
    FakeSheetStore store;
    store.text = stored;
    FakeBoxes boxes;
    SheetTray tray(store, boxes);
    const QSignalSpy changed(&tray, &SheetTray::changed);
    tray.load({});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(tray.sheet().toText(), loaded);
    QCOMPARE(tray.firstFree().index(), firstFree);
    // Reading asks nothing and writes nothing back.
    QVERIFY(boxes.shown.isEmpty());
    // So an unreadable text is replaced in the tray only; the store still holds it after loading.
    QCOMPARE(store.saves, 0);
}

void SheetTrayTest::asksBeforePrintingOnAUsedLabel_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("mayPrint");
    // No is queued on purpose: if the tray did ask about a free label, that answer would turn
    // mayPrintOn() false and fail the row.
    QTest::newRow("free label: no question") << 0 << int(AnswerNo) << false << true;
    QTest::newRow("used label, Yes: printed again") << 4 << int(AnswerYes) << true << true;
    QTest::newRow("used label, No: not printed") << 4 << int(AnswerNo) << true << false;
}

void SheetTrayTest::asksBeforePrintingOnAUsedLabel()
{
    QFETCH(int, chosen);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, mayPrint);
    Tray t(QStringLiteral("000010000")); // middle centre used
    t.boxes.answers.enqueue(answer);
    QCOMPARE(t.tray.mayPrintOn({label(chosen)}), mayPrint);
    QCOMPARE(t.boxes.shown.size(), asks ? 1 : 0);
    if (asks) {
        verifyQuestion(t.boxes.shown.first(), again("MIDDLE CENTER"));
    }
    // Asking changes nothing.
    QCOMPARE(t.tray.sheet().toText(), QStringLiteral("000010000"));
    QCOMPARE(t.store.saves, 0);
    QCOMPARE(t.changed.count(), 0);
}

// `saves` is compared with the number of changed() signals as well, so a row also states how often
// the window is told.
void SheetTrayTest::printedLabelIsKeptAndTheNextNamed_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("printed");
    QTest::addColumn<int>("answer"); // to the new sheet question, if asked
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("next");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("first label of a new sheet: used, the next one named")
        << QString() << 0 << int(AnswerYes) << "100000000" << 1 << 1 << QStringList();
    // Label 0 was used already, yet the sheet is written once more. Label 1 is used too, so the
    // next one named is 2.
    QTest::newRow("printed again on a used label: saved as it was, the next free named")
        << "110000000" << 0 << int(AnswerYes) << "110000000" << 1 << 2 << QStringList();
    // Two saves: the full sheet "111111111" is written first, then the new one once Yes is given.
    // `saved` is what the second leaves behind.
    QTest::newRow("ninth label, new sheet accepted: its top left named")
        << "111111110" << 8 << int(AnswerYes) << "000000000" << 2 << 0 << QStringList{newSheet};
    QTest::newRow("ninth label, full sheet kept: none named")
        << "111111110" << 8 << int(AnswerNo) << "111111111" << 1 << none << QStringList{newSheet};
}

void SheetTrayTest::printedLabelIsKeptAndTheNextNamed()
{
    QFETCH(QString, stored);
    QFETCH(int, printed);
    QFETCH(int, answer);
    QFETCH(QString, saved);
    QFETCH(int, saves);
    QFETCH(int, next);
    QFETCH(QStringList, asked);
    Tray t(stored);
    // Queued for every row, even those that expect no question; there `asked` is empty and the
    // answer stays unread.
    t.boxes.answers.enqueue(answer);
    QCOMPARE(indexOf(t.tray.printedOn({label(printed)})), next);
    QCOMPARE(t.store.text, saved);
    QCOMPARE(t.tray.sheet().toText(), saved);
    // Every save is shown.
    QCOMPARE(t.store.saves, saves);
    QCOMPARE(t.changed.count(), saves);
    QCOMPARE(t.asked(), asked);
}

void SheetTrayTest::fullSheetIsShownBeforeTheQuestion()
{
    // Only the top left is free, so printing on it fills the sheet and brings up the question.
    Tray t(QStringLiteral("011111111"));
    bool fullWhileAsked = false;
    qsizetype shownWhileAsked = 0;
    // Runs while the question is open. It only notes what it sees, and the checks follow after
    // printedOn() returns, since a QCOMPARE failing in here would leave the lambda and not the
    // test.
    t.boxes.whileOpen = [&t, &fullWhileAsked, &shownWhileAsked](const ShownBox&) {
        fullWhileAsked = t.tray.sheet().isFull() && t.store.text == QStringLiteral("111111111");
        shownWhileAsked = t.changed.count();
    };
    t.boxes.answers.enqueue(AnswerNo);
    QCOMPARE(indexOf(t.tray.printedOn({label(0)})), none);
    QVERIFY(fullWhileAsked);
    // One signal by then: the full sheet had been saved and announced before the box opened, so
    // the user sees nine used labels behind the question.
    QCOMPARE(shownWhileAsked, 1);
    verifyQuestion(t.boxes.shown.first(), newSheet);
}

void SheetTrayTest::newSheetOnlyWhenAccepted_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("firstFree");
    QTest::newRow("Yes: all nine free, saved and shown") << int(AnswerYes) << "000000000" << 0;
    // Label 1 is the gap in "101000000", so it stays the first free one when the sheet is kept.
    QTest::newRow("No: the sheet as it was, nothing saved") << int(AnswerNo) << "101000000" << 1;
}

void SheetTrayTest::newSheetOnlyWhenAccepted()
{
    QFETCH(int, answer);
    QFETCH(QString, after);
    QFETCH(int, firstFree);
    Tray t(QStringLiteral("101000000"));
    t.boxes.answers.enqueue(answer);
    const bool started = answer == AnswerYes;
    // offerNewSheet() asks even though seven labels are still free; unlike printedOn(), it does
    // not wait for a full sheet.
    QCOMPARE(t.tray.offerNewSheet(), started);
    QCOMPARE(t.boxes.shown.size(), 1);
    verifyQuestion(t.boxes.shown.first(), newSheet);
    QCOMPARE(t.tray.sheet().toText(), after);
    QCOMPARE(t.tray.firstFree().index(), firstFree);
    QCOMPARE(t.store.saves, started ? 1 : 0);
    QCOMPARE(t.changed.count(), started ? 1 : 0);
    if (started) {
        QCOMPARE(t.store.text, after);
    }
}

// Another window printed on the top left: shown as soon as the store tells,
// asked about before printing on it even when it has not told yet, and kept
// when this window prints on another label.
void SheetTrayTest::anotherWindowsLabelsAreKept()
{
    Tray t(QStringLiteral("000000000"));
    // Changes the stored text and notifies the tray, as opposed to setting `text` directly further
    // down, which the tray hears nothing of.
    t.store.changedElsewhere(QStringLiteral("100000000"));
    QCOMPARE(t.changed.count(), 1);
    QVERIFY(t.tray.sheet().isUsed(label(0)));
    t.store.changedElsewhere(QStringLiteral("100000000")); // nothing new: nothing shown again
    QCOMPARE(t.changed.count(), 1);

    t.store.text = QStringLiteral("110000000"); // written, not yet told
    t.boxes.answers.enqueue(AnswerNo);
    // The tray still holds "100000000", where label 1 is free. The question comes up only because
    // mayPrintOn() reads the store again before deciding.
    QVERIFY(!t.tray.mayPrintOn({label(1)}));
    QCOMPARE(t.asked(), QStringList{again("TOP CENTER")});

    t.store.text = QStringLiteral("110000010");
    // Label 7 was marked in the store without notice. printedOn() adds label 8 to what is stored
    // now, giving "110000011"; adding it to an older copy would lose label 7. Nothing is free
    // after 8, so the search wraps round to 2.
    QCOMPARE(indexOf(t.tray.printedOn({label(8)})), 2);
    QCOMPARE(t.store.text, QStringLiteral("110000011"));
    QCOMPARE(t.tray.sheet().toText(), QStringLiteral("110000011"));
}

void SheetTrayTest::aSheetThatCannotBeWrittenIsKeptWhileRunning()
{
    Tray t(QStringLiteral("100000000"));
    // Set after the constructor has loaded the sheet, so only the save fails. The next label is
    // still worked out from the tray's own copy, "110000000", while the store keeps the old text.
    t.store.writable = false;
    QCOMPARE(indexOf(t.tray.printedOn({label(1)})), 2);
    QCOMPARE(t.tray.sheet().toText(), QStringLiteral("110000000"));
    QCOMPARE(t.store.text, QStringLiteral("100000000"));
}

void SheetTrayTest::labelsMarkedByHand_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("label");
    QTest::addColumn<bool>("used");
    QTest::addColumn<QString>("after");
    QTest::newRow("a label spoilt by a jam is marked used") << "100000000" << 4 << true << "100010000";
    QTest::newRow("a label printed by mistake is freed") << "100010000" << 0 << false << "000010000";
    QTest::newRow("marking a used label used keeps it") << "100000000" << 0 << true << "100000000";
    // printedOn() would ask about a new sheet at this point; marking by hand leaves the full sheet
    // standing.
    QTest::newRow("the ninth marked used is a full sheet, no question") << "111111110" << 8 << true << "111111111";
}

// Marked by hand as a print would keep it: saved, shown, no question asked.
void SheetTrayTest::labelsMarkedByHand()
{
    QFETCH(QString, before);
    QFETCH(int, label);
    QFETCH(bool, used);
    QFETCH(QString, after);
    Tray t(before);
    if (used) {
        // The fetched int `label` hides the helper of the same name, so :: is needed to reach the
        // function.
        t.tray.markUsed(::label(label));
    } else {
        t.tray.markFree(::label(label));
    }
    QCOMPARE(t.store.text, after);
    QCOMPARE(t.tray.sheet().toText(), after);
    // Holds for the row that marks a used label used as well: changed() is emitted although the
    // text stays the same.
    QCOMPARE(t.changed.count(), 1);
    QVERIFY(t.boxes.shown.isEmpty());
}

// Of several labels, the used ones are named in one question, and all of
// them are kept used in one change.
void SheetTrayTest::severalLabelsAreAskedAboutOnceAndKeptTogether()
{
    Tray t(QStringLiteral("101010000"));
    t.boxes.answers.enqueue(AnswerNo);
    // Labels 0, 2 and 4 are used and label 1 is free, so the question names three of the four. One
    // No refuses the whole set, the free label included.
    QVERIFY(!t.tray.mayPrintOn({label(0), label(1), label(2), label(4)}));
    QCOMPARE(t.asked(), QStringList{QStringLiteral(
                            "The TOP LEFT, TOP RIGHT and MIDDLE CENTER labels were already printed on. Print on "
                            "them again?")});
    // Both are free, so no second box opens and the count stays at 1.
    QVERIFY(t.tray.mayPrintOn({label(1), label(3)}));
    QCOMPARE(t.boxes.shown.size(), 1);

    // Given out of reading order. With 1 and 3 added to 0, 2 and 4 the first five are used, which
    // leaves 5 as the next.
    QCOMPARE(indexOf(t.tray.printedOn({label(3), label(1)})), 5);
    QCOMPARE(t.store.text, QStringLiteral("111110000"));
    QCOMPARE(t.store.saves, 1);
    QCOMPARE(t.changed.count(), 1);
}

// The tray is the printer's it was loaded for: its sheet is read and kept
// there, another printer's left as it is.
void SheetTrayTest::eachPrintersTrayIsItsOwn()
{
    Tray t(QStringLiteral("110000000"));
    // `others` holds the sheets of named printers; `text` stays the sheet of the empty name.
    t.store.others.insert(QStringLiteral("Labels-B"), QStringLiteral("000000001"));
    t.tray.load(QStringLiteral("Labels-B"));
    QCOMPARE(t.tray.sheet().toText(), QStringLiteral("000000001"));
    // The constructor's own load was cleared from the spy, so this one signal is from switching
    // printers.
    QCOMPARE(t.changed.count(), 1);
    t.tray.printedOn({label(0)});
    QCOMPARE(t.store.others.value(QStringLiteral("Labels-B")), QStringLiteral("100000001"));
    QCOMPARE(t.store.text, QStringLiteral("110000000"));
    // Going back reads the first sheet again, without the mark just made on the other printer's.
    t.tray.load({});
    QCOMPARE(t.tray.sheet().toText(), QStringLiteral("110000000"));
}

// Unlike QTEST_GUILESS_MAIN, this creates a GUI application when Qt Gui or Widgets is linked in,
// so the run then needs a usable platform plugin, such as offscreen where there is no display.
QTEST_MAIN(SheetTrayTest)
#include "tst_sheettray.moc"
