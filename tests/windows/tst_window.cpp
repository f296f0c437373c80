// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "views/directorylist.h"
#include "views/entrylist.h"
#include "views/filelist.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Reads the text of labels and buttons with the & of the mnemonic still in it. Any other widget
// gives an empty string, which is what the rows for text boxes and lists expect as their caption.
QString captionOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// Asks isHidden() and not isVisible(), because the tests that use this never show the window, and
// a child of an unshown window is never visible. Only direct children count, which leaves out the
// inner parts of lists and text boxes. The names are sorted so that the order of creation does not
// matter.
QStringList visibleNames(const Main& window)
{
    QStringList names;
    for (const QWidget* widget : window.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!widget->isHidden()) {
            names += widget->objectName();
        }
    }
    names.sort();
    return names;
}

// Builds the object names of a control array: indexed("Optlabel", 9) gives Optlabel_0 to
// Optlabel_8.
QStringList indexed(const QString& base, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names += base + QStringLiteral("_%1").arg(i);
    }
    return names;
}

// Controls shown in compose mode once the disclaimer is agreed to.
QStringList composeControls()
{
    // Seventeen single controls, then nine position buttons, ten line labels and ten comment
    // boxes: 46 names, sorted because visibleNames() returns them sorted.
    QStringList names{QStringLiteral("Image1"),   QStringLiteral("labname"),    QStringLiteral("txtver"),
                      QStringLiteral("Labdname"), QStringLiteral("ndisk"),      QStringLiteral("labelopt"),
                      QStringLiteral("Line1"),    QStringLiteral("Line2"),      QStringLiteral("Line3"),
                      QStringLiteral("Line4"),    QStringLiteral("cmdselfile"), QStringLiteral("cmdprint"),
                      QStringLiteral("cmdreset"), QStringLiteral("cmdexit"),    QStringLiteral("labselname"),
                      QStringLiteral("files"),    QStringLiteral("labcomm")};
    names += indexed(QStringLiteral("Optlabel"), 9);
    names += indexed(QStringLiteral("labline"), 10);
    names += indexed(QStringLiteral("txtcomm1"), 10);
    names.sort();
    return names;
}

// The controls for choosing files, which take the place of the comment controls in picking mode.
// The list is left unsorted, since plus() sorts the result.
QStringList pickerControls()
{
    return {QStringLiteral("listfile"),  QStringLiteral("drive"),  QStringLiteral("drivedir"), QStringLiteral("cmdadd"),
            QStringLiteral("cmdremove"), QStringLiteral("dirdef"), QStringLiteral("cmdok")};
}

// What picking mode hides: Select Files itself and the whole comment area, 22 names. The list of
// selected files is not among them and stays in view.
QStringList commentControls()
{
    QStringList names{QStringLiteral("cmdselfile"), QStringLiteral("labcomm")};
    names += indexed(QStringLiteral("txtcomm1"), 10);
    names += indexed(QStringLiteral("labline"), 10);
    return names;
}

// What the disclaimer hides. Others, such as the disk name box, are not hidden and stay in
// visibleNames(); the test of the disclaimer checks that they cannot be reached meanwhile.
QStringList disclaimerCovered()
{
    QStringList names{QStringLiteral("files"),   QStringLiteral("cmdprint"), QStringLiteral("cmdreset"),
                      QStringLiteral("cmdexit"), QStringLiteral("Line1"),    QStringLiteral("Line2"),
                      QStringLiteral("Line3"),   QStringLiteral("Line4")};
    names += indexed(QStringLiteral("Optlabel"), 9);
    return names;
}

// Takes its list by value, so the caller's list keeps its order.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Names that are not in the list are passed over without complaint, and the result is sorted for
// comparing with visibleNames().
QStringList minus(QStringList names, const QStringList& removed)
{
    for (const QString& name : removed) {
        names.removeAll(name);
    }
    return sorted(names);
}

// Duplicates are kept: a name present in both lists would appear twice and the comparison would
// fail.
QStringList plus(QStringList names, const QStringList& added) { return sorted(names + added); }

} // namespace

// Each test opens a window of its own on fresh fakes. Those that only read names, texts or
// geometry leave it unshown; those that type, press keys or move the focus show it first.
class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void underTheDisclaimerNothingIsReachable();
    void controlsHaveTheirCaptionsAndPlaces_data();
    void controlsHaveTheirCaptionsAndPlaces();
    void startsInComposeModeWithTopLeftAndVersion();
    void modesShowAndHideExactlyTheirControls();
    void textBoxesStopAtTheirMaximumLength();
    void limitsCountCharactersNotUnits();
    void windowHasFixedSizeAndNoMaximize();
    void everyReachableControlHasAnAccessibleName();
    void positionButtonsAreNamedAfterTheirLabel();
    void tabMovesInReadingOrder();
    void mnemonicsReachTheirControls();
    void menuHoldsAbout();
};

// One row for each control checked. The position buttons and comment boxes are covered by the
// first and last of each array, so a shift of the whole group shows. Hidden controls have rows
// too, because a hidden widget keeps its geometry.
void WindowTest::controlsHaveTheirCaptionsAndPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry"); // logical pixels: twips / 15
    // Whether the control is there in compose mode, the state the window opens in.
    QTest::addColumn<bool>("shown");

    QTest::newRow("labname") << "labname"
                             << "Quillet" << QRect(176, 24, 105, 25) << true;
    QTest::newRow("Labdname") << "Labdname"
                              << "&Disk name (max 20)" << QRect(24, 32, 113, 17) << true;
    // Wider than the form's 2172 twips, so a name of 20 capitals shows whole.
    QTest::newRow("ndisk") << "ndisk"
                           << "" << QRect(8, 56, 157, 19) << true;
    QTest::newRow("labelopt") << "labelopt"
                              << "&Label to print on" << QRect(32, 88, 97, 17) << true;
    QTest::newRow("Optlabel_0") << "Optlabel_0"
                                << "" << QRect(56, 120, 17, 13) << true;
    // Two steps right and two down from Optlabel_0: both offsets are 32 pixels, from 56, 120 to
    // 88, 152.
    QTest::newRow("Optlabel_8") << "Optlabel_8"
                                << "" << QRect(88, 152, 17, 13) << true;
    QTest::newRow("cmdselfile") << "cmdselfile"
                                << "&Select Files" << QRect(304, 136, 73, 41) << true;
    QTest::newRow("cmdprint") << "cmdprint"
                              << "&Print" << QRect(384, 136, 81, 41) << true;
    QTest::newRow("cmdreset") << "cmdreset"
                              << "&Clear" << QRect(472, 136, 57, 17) << true;
    QTest::newRow("cmdexit") << "cmdexit"
                             << "E&xit" << QRect(472, 160, 57, 17) << true;
    QTest::newRow("labselname") << "labselname"
                                << "Selected &files names" << QRect(32, 192, 121, 17) << true;
    QTest::newRow("files") << "files"
                           << "" << QRect(32, 216, 121, 132) << true;
    QTest::newRow("txtcomm1_0") << "txtcomm1_0"
                                << "" << QRect(232, 216, 113, 19) << true;
    QTest::newRow("txtcomm1_9") << "txtcomm1_9"
                                << "" << QRect(416, 312, 113, 19) << true;
    // From here on the controls are hidden at start. They may share space with compose controls:
    // listfile lies over the place of txtcomm1_0, and the two are not meant to be shown together.
    QTest::newRow("cmdadd") << "cmdadd"
                            << "&Add" << QRect(160, 232, 57, 25) << false;
    QTest::newRow("cmdremove") << "cmdremove"
                               << "&Remove" << QRect(160, 264, 57, 25) << false;
    QTest::newRow("cmdok") << "cmdok"
                           << "&Ok" << QRect(160, 296, 57, 25) << false;
    QTest::newRow("listfile") << "listfile"
                              << "" << QRect(224, 216, 153, 132) << false;
    QTest::newRow("drive") << "drive"
                           << "" << QRect(384, 232, 145, 19) << false;
    // Taller than the form's 672 twips: six rows of 18 px and the frame.
    QTest::newRow("drivedir") << "drivedir"
                              << "" << QRect(384, 264, 145, 110) << false;
    // The text reaches down to pixel row 336, and the two buttons that answer it start at 344,
    // just below.
    QTest::newRow("txtdisc") << "txtdisc"
                             << "" << QRect(8, 8, 521, 329) << false;
    QTest::newRow("cmdagre") << "cmdagre"
                             << "I Agree" << QRect(136, 344, 89, 25) << false;
    QTest::newRow("Cmdnoagre") << "Cmdnoagre"
                               << "I DON'T Agree" << QRect(368, 344, 121, 25) << false;
}

void WindowTest::controlsHaveTheirCaptionsAndPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);

    WindowFixture fixture;
    const Main& window = fixture.open();
    // Looked up by object name, so renaming a control breaks its row here as well as the lists of
    // names above.
    const auto* widget = window.findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(captionOf(widget), caption);
    QCOMPARE(widget->geometry(), geometry);
    // The window is never shown in this test, so only the explicit hidden flag tells the modes
    // apart.
    QCOMPARE(!widget->isHidden(), shown);
}

void WindowTest::startsInComposeModeWithTopLeftAndVersion()
{
    WindowFixture fixture;
    const Main& window = fixture.open();
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillet"));
    QVERIFY(!window.windowIcon().isNull());
    // The version is joined to the "V " when the test is compiled, so QUILLET_VERSION has to be a
    // string literal.
    QCOMPARE(window.txtver->text(), QStringLiteral("V " QUILLET_VERSION));
    QCOMPARE(window.colpos, 0);
    QCOMPARE(window.linepos, 3);
    QVERIFY(window.Optlabel.at(0)->isChecked());
    QCOMPARE(visibleNames(window), composeControls());
    QVERIFY(!window.Image1->pixmap().isNull());
    // The picture keeps its full size of 300 by 326 in the pixmap. The label scales it when
    // drawing, so the control's own size does not matter here.
    QCOMPARE(window.Image1->pixmap().size(), QSize(300, 326));
    QVERIFY(window.Image1->hasScaledContents());
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void WindowTest::modesShowAndHideExactlyTheirControls()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    const QStringList compose = composeControls();

    // The handlers are called directly, so the test does not depend on the buttons being reachable
    // in an unshown window.
    window.cmdselfile_Click();
    // Picking mode is compose mode with the comment controls swapped for the picker: 46 names less
    // 22 plus 7 makes 31.
    const QStringList picking = plus(minus(compose, commentControls()), pickerControls());
    QCOMPARE(visibleNames(window), picking);

    // The disclaimer is opened from picking mode on purpose. Agreeing must then bring back
    // picking, which a return to a fixed compose mode would fail.
    window.showdisc();
    const QStringList disclaimerControls{QStringLiteral("txtdisc"), QStringLiteral("cmdagre"),
                                         QStringLiteral("Cmdnoagre")};
    // Of the 31 names 17 are hidden and the three of the disclaimer added, which leaves 17.
    QCOMPARE(visibleNames(window), plus(minus(picking, disclaimerCovered()), disclaimerControls));

    window.cmdagre_Click();
    QCOMPARE(visibleNames(window), picking);

    window.cmdok_Click();
    QCOMPARE(visibleNames(window), compose);

    // The modes are idempotent: entering one twice changes nothing more.
    window.cmdok_Click();
    QCOMPARE(visibleNames(window), compose);
}

void WindowTest::textBoxesStopAtTheirMaximumLength()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    // Twenty-one letters are typed and the U at the end has no effect.
    QTest::keyClicks(window.ndisk, QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
    QCOMPARE(window.ndisk->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // Sixteen key presses of a character that takes two bytes in UTF-8.
    for (int i = 0; i < 16; ++i) {
        // The character is sent as the text of the event with an unknown key, so no key on any
        // keyboard layout has to match it.
        QTest::sendKeyEvent(QTest::Click, window.txtcomm1.at(3), Qt::Key_unknown, QString(QChar(0xE9)), Qt::NoModifier);
    }
    // Fifteen are kept, which is 30 bytes in UTF-8, so the limit does not count bytes.
    QCOMPARE(window.txtcomm1.at(3)->text(), QString(15, QChar(0xE9)));
    QCOMPARE(window.ndisk->alignment(), Qt::AlignCenter);
}

void WindowTest::underTheDisclaimerNothingIsReachable()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    // Focus is followed from here on, so the window has to be on the screen before any key is
    // sent.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.txtcomm1.at(2)->setEnabled(false); // disabled before: stays so
    window.showdisc();

    // Neither Tab nor a mnemonic reaches the name, the comments or Select Files.
    for (int i = 0; i < 40; ++i) {
        // Each Tab goes to the widget that has the focus at that moment. Forty presses go round
        // the three controls many times, so a way out anywhere in the chain is found, and the
        // message names the control reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(window.txtdisc->hasFocus() || window.cmdagre->hasFocus() || window.Cmdnoagre->hasFocus(),
                 qPrintable(QApplication::focusWidget()->objectName()));
    }
    // Alt+S belongs to Select Files. If it got through, picking mode would start and the file list
    // would no longer be hidden.
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    QVERIFY(window.listfile->isHidden());
    // Alt+D belongs to the label of the disk name and would move the focus to its box.
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    QVERIFY(!window.ndisk->hasFocus());

    window.cmdagre->click();
    QVERIFY(window.ndisk->isEnabled());
    QVERIFY(window.cmdselfile->isEnabled());
    QVERIFY(window.txtcomm1.at(0)->isEnabled());
    // Agreeing gives each control back the state it had, instead of enabling them all: box 2 was
    // disabled before and still is, while box 0 works again.
    QVERIFY(!window.txtcomm1.at(2)->isEnabled());
    QVERIFY(window.mnuabout->isEnabled());
}

void WindowTest::limitsCountCharactersNotUnits()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    const QString emoji = QString::fromUcs4(U"\U0001F4BE"); // a floppy disk: two UTF-16 units
    // Sends the character as one key event each time, so both UTF-16 units arrive together, as
    // from an input method.
    const auto type = [](QLineEdit* box, const QString& character, int times) {
        for (int i = 0; i < times; ++i) {
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, character, Qt::NoModifier);
        }
    };
    // Twenty-one are typed and twenty kept. They take 40 UTF-16 units, so a limit of 20 units
    // would have stopped at ten.
    type(window.ndisk, emoji, 21);
    QCOMPARE(window.ndisk->text(), emoji.repeated(20));
    type(window.txtcomm1.at(0), emoji, 16);
    QCOMPARE(window.txtcomm1.at(0)->text(), emoji.repeated(15));

    // A character typed in the middle of a full box has no effect either.
    window.txtcomm1.at(1)->setText(QStringLiteral("ABCDEFGHIJKLMNO"));
    // With the cursor after the C, an x let in would either push out the last letter or make the
    // text 16 long; the text must stay as it was.
    window.txtcomm1.at(1)->setCursorPosition(3);
    QTest::keyClicks(window.txtcomm1.at(1), QStringLiteral("x"));
    QCOMPARE(window.txtcomm1.at(1)->text(), QStringLiteral("ABCDEFGHIJKLMNO"));

    // A paste is cut to fit, never inside a character.
    window.txtcomm1.at(2)->setText(QStringLiteral("1234567"));
    // Seven characters leave room for eight of the ten pasted: 7 + 8 = 15. insert() puts the text
    // in at the cursor, which setText left at the end.
    window.txtcomm1.at(2)->insert(emoji.repeated(10));
    QCOMPARE(window.txtcomm1.at(2)->text(), QStringLiteral("1234567") + emoji.repeated(8));
}

void WindowTest::windowHasFixedSizeAndNoMaximize()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Equal minimum and maximum sizes are what fixes the window, so the resize further down must
    // leave it at that size.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    window.resize(window.width() + 100, window.height() + 100);
    QCOMPARE(window.size(), window.minimumSize());
    // Every control lies wholly inside the client area.
    const QRect client = window.centralWidget()->rect();
    // Takes in the hidden controls as well, so those of the picker and the disclaimer are checked
    // without entering their modes.
    for (const QWidget* widget : window.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(client.contains(widget->geometry()), qPrintable(widget->objectName()));
    }
}

void WindowTest::everyReachableControlHasAnAccessibleName()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    for (QWidget* widget : window.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Plain labels and lines take no focus and need no name of their own. Buttons are checked
        // even if they take no focus, since they can still be clicked.
        if (widget->focusPolicy() == Qt::NoFocus && qobject_cast<QAbstractButton*>(widget) == nullptr) {
            continue;
        }
        // Asks through the accessibility interface and not accessibleName(), because a name may
        // also come from a button's text or from the label beside a box.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
    }
    const auto nameOf = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    // The names a screen reader gets have no & in them, although the captions do.
    QCOMPARE(nameOf(window.ndisk), QStringLiteral("Disk name (max 20)"));
    QCOMPARE(nameOf(window.files), QStringLiteral("Selected files names"));
    // Spoken numbers start at 1 while the array starts at 0, so box 9 is File 10.
    QCOMPARE(nameOf(window.txtcomm1.at(9)), QStringLiteral("File 10"));
    QCOMPARE(nameOf(window.listfile), QStringLiteral("Drive files"));
    QCOMPARE(nameOf(window.cmdprint), QStringLiteral("Print"));
    QCOMPARE(nameOf(window.Cmdnoagre), QStringLiteral("I DON'T Agree"));
    // The drive list is named, and its volume is its value, not its name.
    window.cmdselfile->click();
    QCOMPARE(nameOf(window.drive), QStringLiteral("Drive"));
    QAccessibleInterface* drive = QAccessible::queryAccessibleInterface(window.drive);
    QCOMPARE(drive->role(), QAccessible::ComboBox);
    QCOMPARE(drive->text(QAccessible::Value), QStringLiteral("/"));
    // The combo box has one child, its list, and the volumes are the children of that.
    QCOMPARE(drive->childCount(), 1);
    QCOMPARE(drive->child(0)->childCount(), 1); // the one volume
}

// The sheet is empty here, so no name ends in ", used". The description is the same for all nine
// buttons, and the name alone tells them apart.
void WindowTest::positionButtonsAreNamedAfterTheirLabel()
{
    WindowFixture fixture;
    const Main& window = fixture.open();
    for (std::size_t i = 0; i < window.Optlabel.size(); ++i) {
        QCOMPARE(window.Optlabel.at(i)->accessibleName(),
                 QString::fromLatin1(expectedPosition(static_cast<int>(i)).spoken));
        QCOMPARE(window.Optlabel.at(i)->accessibleDescription(), QStringLiteral("Label to print on"));
    }
}

void WindowTest::tabMovesInReadingOrder()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    QStringList chain;
    // The focus chain is a ring, so the walk starts at the disk name and ends on coming back to
    // it. The loop tests at the end because its start is also its stop.
    QWidget* widget = window.ndisk;
    do {
        // The chain also holds widgets Tab would not stop at. Hidden ones, those without Tab focus
        // and the window itself are left out; isAncestorOf() is false for the window compared with
        // itself.
        if (widget->isVisible() && widget->focusPolicy() & Qt::TabFocus && window.isAncestorOf(widget)) {
            chain += widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != window.ndisk);
    // The order expected is disk name, nine positions, four command buttons, the selected files
    // and ten comment boxes, 25 stops in all.
    QStringList expected{QStringLiteral("ndisk")};
    expected += indexed(QStringLiteral("Optlabel"), 9);
    expected += {QStringLiteral("cmdselfile"), QStringLiteral("cmdprint"), QStringLiteral("cmdreset"),
                 QStringLiteral("cmdexit"), QStringLiteral("files")};
    expected += indexed(QStringLiteral("txtcomm1"), 10);
    QCOMPARE(chain, expected);
}

void WindowTest::mnemonicsReachTheirControls()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.show();
    // Shortcuts work only in the active window, so the test waits for that before the first key.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), window.ndisk);
    // The digits in the line labels start at 1, so Alt+5 leads to box 4 of the array.
    QTest::keyClick(&window, Qt::Key_5, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), window.txtcomm1.at(4));
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), window.files);

    // Alt+P prints: the checklist comes first, then the question.
    fixture.boxes.answers.enqueue(AnswerNo);
    // No disk name has been typed, yet the question still comes as the second box. The No queued
    // for it ends the print there, so exactly two boxes are shown.
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(fixture.boxes.shown.size(), 2);
    QCOMPARE(fixture.boxes.shown.at(1).title, QStringLiteral("Comfirmation"));
}

void WindowTest::menuHoldsAbout()
{
    WindowFixture fixture;
    const Main& window = fixture.open();
    QCOMPARE(window.mnuabout->title(), QStringLiteral("About"));
    QCOMPARE(window.mnuabout->actions().size(), 1);
    QCOMPARE(window.munalp->text(), QStringLiteral("Quillet"));
    // About first, then the sheet's own menu beside it, then the printed labels'.
    QCOMPARE(window.menuBar()->actions().size(), 3);
    // The menus are compared by their actions and not by title, so this fixes their order whatever
    // they are called.
    QCOMPARE(window.menuBar()->actions().at(0), window.mnuabout->menuAction());
    QCOMPARE(window.menuBar()->actions().at(1), window.mnusheet->menuAction());
    QCOMPARE(window.menuBar()->actions().at(2), window.mnulabels->menuAction());
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
