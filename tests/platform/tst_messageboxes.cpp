// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messagestyle.h"
#include "platform/qtmessageboxes.h"
#include "tests/support/warnings.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace quillet;

// Builds real message boxes from numeric styles and checks what the user would see and what each
// key answers. The tests reach the code in two ways: build() hands over a box that has not run,
// which the test owns and inspects, while show() blocks until the box is closed and returns the
// answer as a number. A key press for show() must therefore be queued before the call. The last
// test puts its own application style in place and restores the old one when it ends.
class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }
    void realBoxFollowsStyle_data();
    void realBoxFollowsStyle();
    void answers_data();
    void answers();
    void textLinesJoinedByCrLf();
    void markupInTextShownAsItIs_data();
    void markupInTextShownAsItIs();
    void boxesShareTheirButtonIcons();
};

void MessageBoxTest::realBoxFollowsStyle_data()
{
    QTest::addColumn<int>("style");
    // The enum values travel as int, so the table needs no metatype of its own for them.
    QTest::addColumn<QList<int>>("buttons"); // QMessageBox::StandardButton, in order
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<bool>("staysOnTop");

    QTest::newRow("48: message, OK, exclamation")
        << 48 << QList<int>{QMessageBox::Ok} << int(QMessageBox::Warning) << int(QMessageBox::Ok) << false;
    QTest::newRow("4132: print question, Yes default, system-modal")
        << 4132 << QList<int>{QMessageBox::Yes, QMessageBox::No} << int(QMessageBox::Question) << int(QMessageBox::Yes)
        << true;
    // 4388 is 4132 plus 256, and of the expected values only the default button differs, from Yes
    // to No.
    QTest::newRow("4388: clear question, No default") << 4388 << QList<int>{QMessageBox::Yes, QMessageBox::No}
                                                      << int(QMessageBox::Question) << int(QMessageBox::No) << true;
    // 4404 is 4388 plus 16, and only the icon differs, from the question to the warning.
    QTest::newRow("4404: exit question, exclamation, No default")
        << 4404 << QList<int>{QMessageBox::Yes, QMessageBox::No} << int(QMessageBox::Warning) << int(QMessageBox::No)
        << true;
    QTest::newRow("16: critical") << 16 << QList<int>{QMessageBox::Ok} << int(QMessageBox::Critical)
                                  << int(QMessageBox::Ok) << false;
    QTest::newRow("64: information") << 64 << QList<int>{QMessageBox::Ok} << int(QMessageBox::Information)
                                     << int(QMessageBox::Ok) << false;
    QTest::newRow("0: plain OK") << 0 << QList<int>{QMessageBox::Ok} << int(QMessageBox::NoIcon) << int(QMessageBox::Ok)
                                 << false;
}

void MessageBoxTest::realBoxFollowsStyle()
{
    QFETCH(int, style);
    QFETCH(QList<int>, buttons);
    QFETCH(int, icon);
    QFETCH(int, defaultButton);
    QFETCH(bool, staysOnTop);

    QWidget parent;
    QtMessageBoxes boxes;
    // The test owns the box although it has a parent. Being declared after the parent, it is
    // destroyed first and takes itself off the parent's list of children, so it is not deleted
    // twice.
    const std::unique_ptr<QMessageBox> box(
        boxes.build(QStringLiteral("text"), QStringLiteral("Title"), style, &parent));
    QCOMPARE(box->windowTitle(), QStringLiteral("Title"));
    QList<int> actual;
    for (QAbstractButton* button : box->buttons()) {
        actual += int(box->standardButton(button));
    }
    // Compares the order as well as the set, so No before Yes would fail.
    QCOMPARE(actual, buttons);
    QCOMPARE(int(box->icon()), icon);
    QCOMPARE(int(box->standardButton(box->defaultButton())), defaultButton);
    // With the next line this leaves one modality for each value of staysOnTop: true needs
    // ApplicationModal, and false, being neither that nor NonModal, needs WindowModal.
    QVERIFY(box->windowModality() != Qt::NonModal);
    QCOMPARE(box->windowModality() == Qt::ApplicationModal, staysOnTop);
    QCOMPARE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), staysOnTop);
    // Escape means No on a question, OK on a message.
    QCOMPARE(int(box->standardButton(box->escapeButton())),
             buttons.size() == 2 ? int(QMessageBox::No) : int(QMessageBox::Ok));
}

void MessageBoxTest::answers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    // The numbers show() returns: 1 for OK, 6 for Yes and 7 for No.
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter on a message answers OK") << 48 << int(Qt::Key_Return) << 1;
    QTest::newRow("Escape on a message answers OK") << 48 << int(Qt::Key_Escape) << 1;
    QTest::newRow("Enter on 4132 answers Yes") << 4132 << int(Qt::Key_Return) << 6;
    QTest::newRow("Enter on 4388 answers No") << 4388 << int(Qt::Key_Return) << 7;
    QTest::newRow("Escape on a question answers No") << 4132 << int(Qt::Key_Escape) << 7;
    // The default of 4404 is No, so the answer 6 can only come from the letter key.
    QTest::newRow("Y on a question answers Yes") << 4404 << int(Qt::Key_Y) << 6;
}

void MessageBoxTest::answers()
{
    QFETCH(int, style);
    QFETCH(int, key);
    QFETCH(int, answer);

    QWidget window;
    window.show();
    QtMessageBoxes boxes(&window);
    QString seen;
    // Queued before show() blocks; the timer fires inside the event loop of the box, when it is
    // the active modal widget.
    QTimer::singleShot(0, this, [&seen, key] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box != nullptr);
        // Read before the key is sent, because the key closes the box.
        seen = box->windowTitle();
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(boxes.show(QStringLiteral("Question?"), QStringLiteral("Comfirmation"), style), answer);
    QCOMPARE(seen, QStringLiteral("Comfirmation"));
    QVERIFY(window.findChildren<QMessageBox*>().isEmpty()); // no box left behind
}

void MessageBoxTest::textLinesJoinedByCrLf()
{
    QtMessageBoxes boxes;
    const std::unique_ptr<QMessageBox> box(
        boxes.build(QStringLiteral("one\r\ntwo\r\nthree"), QStringLiteral("System Message"), 48, nullptr));
    // Both CR LF pairs become a bare LF, and no line is lost or added.
    QCOMPARE(box->text(), QStringLiteral("one\ntwo\nthree"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
}

void MessageBoxTest::markupInTextShownAsItIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("tags and an entity in a path") << QStringLiteral("Drive /media/x<b>BOLD<i>y&lt;z is not ready");
    QTest::newRow("whole text a rich-text document") << QStringLiteral("<html><body><h1>big</h1></body></html>");
    // Rendered as markup this would read "Tom & Jerry <3"; the user must see the entities
    // themselves.
    QTest::newRow("entity only") << QStringLiteral("Tom &amp; Jerry &lt;3");
    QTest::newRow("tag on a line of its own") << QStringLiteral("first line\r\n<b>second</b>");
}

void MessageBoxTest::markupInTextShownAsItIs()
{
    QFETCH(QString, text);
    QString shown = text;
    // The expected label text has its line breaks changed just as the box changes them. The title
    // is compared with the text as given, since only the body is treated this way.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));

    QWidget parent;
    parent.show();
    QtMessageBoxes boxes;
    const std::unique_ptr<QMessageBox> box(boxes.build(text, text, StyleLauncherError, &parent));
    // Looked at once built and again once shown, when the box lays itself out.
    for (const bool visible : {false, true}) {
        box->setVisible(visible);
        QCOMPARE(box->windowTitle(), text);
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        QList<QLabel*> texts;
        for (QLabel* label : labels) {
            // A message box can hold labels without text, such as the one for its icon, and these
            // do not count.
            if (!label->text().isEmpty()) {
                texts.append(label);
            }
        }
        // One label says it all, and it takes nothing as markup.
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first()->text(), shown);
        QCOMPARE(texts.first()->textFormat(), Qt::PlainText);
        // Text moved into either of these fields would escape the check on the single label.
        QVERIFY(box->informativeText().isEmpty());
        QVERIFY(box->detailedText().isEmpty());
    }
}

void MessageBoxTest::boxesShareTheirButtonIcons()
{
    // Buttons carry icons where the desktop's style asks for them; this style
    // does, whatever platform the test runs on.
    class ButtonsWithIcons final : public QProxyStyle {
    public:
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returned) const override
        {
            // Answers 1 for the button icon hint alone; every other hint goes on to the wrapped
            // style.
            return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1
                                                               : QProxyStyle::styleHint(hint, option, widget, returned);
        }
    };
    // Kept by name and not by pointer, because setStyle deletes the style it replaces.
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(new ButtonsWithIcons);
    // A failed QVERIFY or QCOMPARE returns from the function at once, and the guard restores the
    // style on that path too.
    const auto restoreStyle = qScopeGuard([&previousStyle] { QApplication::setStyle(previousStyle); });

    QWidget parent;
    parent.show();
    QtMessageBoxes boxes(&parent);
    // The icon of each kind of button, as the first box drew it.
    QHash<int, qint64> first;
    // Three rounds of three styles make nine boxes, so each kind of button turns up at least three
    // times.
    for (int shown = 0; shown < 3; ++shown) {
        for (const int style : {int(StyleConfirmPrint), int(StyleMessage), int(StyleConfirmClear)}) {
            // The box is destroyed at the end of each pass, so a shared icon has to outlive the
            // box that first showed it.
            const std::unique_ptr<QMessageBox> box(
                boxes.build(QStringLiteral("text"), QStringLiteral("Title"), style, &parent));
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            for (QAbstractButton* button : box->buttons()) {
                QVERIFY(!button->icon().isNull());
                const int kind = int(box->standardButton(button));
                // Equal cache keys mean that two icons share the same data, not just that they
                // look alike.
                const qint64 key = button->icon().cacheKey();
                // For a kind not seen before, value() falls back to the key itself and the
                // comparison holds; from the second sight on it compares with the stored key. The
                // insert below then stores the same value again.
                QCOMPARE(first.value(kind, key), key);
                first.insert(kind, key);
            }
        }
    }
    QCOMPARE(first.size(), 3); // Yes, No and OK
}

// Creates a QApplication, which widgets need; the guiless main used for tests without windows
// would not do.
QTEST_MAIN(MessageBoxTest)
#include "tst_messageboxes.moc"
