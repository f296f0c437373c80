// Line Up the Printer over a fake print server: the move read off the
// alignment page becomes the user's page offsets in whole points, a move that
// would leave the sheet's labels off the paper is refused before anything is
// written, a fault is told and the window stays, and a printer that cannot be
// lined up offers nothing to save.

#include "composer/lineup.h"
#include "tests/support/fakes.h"
#include "tests/support/warnings.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString title = QStringLiteral("Line Up the Printer");

// The window over a fake printer (the private PDF queue's Letter, 18 pt left,
// 36 pt top unless told otherwise), shown and answered.
struct LineUpFixture {
    FakePrinterInfo info;
    FakeBoxes boxes;
    std::unique_ptr<LineUp> window;
    std::unique_ptr<QSignalSpy> changed;

    LineUp& open()
    {
        window = std::make_unique<LineUp>(info, boxes, nullptr);
        changed = std::make_unique<QSignalSpy>(window.get(), &LineUp::offsetsChanged);
        window->show();
        // A window that never asks fails the test through its stray warning.
        if (!QTest::qWaitFor([this] { return info.asked == 1 && !isBusy(); })) {
            qWarning("the window did not ask the print server");
        }
        return *window;
    }

    bool isBusy() const { return !cancelButton()->isEnabled(); }
    QDoubleSpinBox* right() const { return window->findChild<QDoubleSpinBox*>(QStringLiteral("spnLineUpRight")); }
    QDoubleSpinBox* down() const { return window->findChild<QDoubleSpinBox*>(QStringLiteral("spnLineUpDown")); }
    QPushButton* saveButton() const { return window->findChild<QPushButton*>(QStringLiteral("cmdLineUpSave")); }
    QPushButton* resetButton() const { return window->findChild<QPushButton*>(QStringLiteral("cmdLineUpReset")); }
    QPushButton* cancelButton() const { return window->findChild<QPushButton*>(QStringLiteral("cmdLineUpCancel")); }
    QString text(const char* objectName) const
    {
        return window->findChild<QLabel*>(QString::fromLatin1(objectName))->text();
    }
};

} // namespace

Q_DECLARE_METATYPE(OptionsOutcome)
Q_DECLARE_METATYPE(PrinterGeometry)

class LineUpTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void namesThePrinterAndWhereItPutsThePage();
    void savesTheMoveInWholePoints_data();
    void savesTheMoveInWholePoints();
    void showsTheMoveInInches();
    void refusesAMoveThatLeavesTheSheet_data();
    void refusesAMoveThatLeavesTheSheet();
    void faultIsToldAndTheWindowStays();
    void faultsAreWorded_data();
    void faultsAreWorded();
    void resetRemovesTheOffsets();
    void printerThatCannotBeLinedUpOffersNothingToSave_data();
    void printerThatCannotBeLinedUpOffersNothingToSave();
    void cancelChangesNothing();
    void looksTidy();
};

void LineUpTest::namesThePrinterAndWhereItPutsThePage()
{
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    QCOMPARE(window.objectName(), QStringLiteral("LineUp"));
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(fixture.info.asked, 1);
    const auto* printer = window.findChild<QLabel*>(QStringLiteral("lblLineUpPrinter"));
    QCOMPARE(printer->accessibleName(), QStringLiteral("Printer"));
    QCOMPARE(
        printer->text(),
        QStringLiteral("Labels-PDF · Letter · margins 0.25 in left, 0.5 in top · 10 characters, 6 lines per inch"));
    QCOMPARE(printer->textFormat(), Qt::PlainText);

    // Each distance in millimetres, its label a buddy that names it.
    for (QDoubleSpinBox* box : {fixture.right(), fixture.down()}) {
        QCOMPARE(box->singleStep(), 0.5);
        QCOMPARE(box->decimals(), 2);
        QVERIFY(box->minimum() < 0.0 && box->maximum() > 0.0);
        QCOMPARE(box->value(), 0.0);
    }
    QCOMPARE(fixture.right()->accessibleName(), QStringLiteral("Right"));
    QCOMPARE(fixture.down()->accessibleName(), QStringLiteral("Down"));
    QStringList buddies;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            buddies += label->text() + QLatin1Char('>') + label->buddy()->accessibleName();
        }
    }
    buddies.sort();
    QCOMPARE(buddies, (QStringList{QStringLiteral("&Down:>Down"), QStringLiteral("&Right:>Right")}));
}

void LineUpTest::savesTheMoveInWholePoints_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("right"); // mm
    QTest::addColumn<double>("down");
    QTest::addColumn<int>("newLeft");
    QTest::addColumn<int>("newTop");
    QTest::addColumn<int>("newRight");
    QTest::newRow("a quarter inch up: top 36 pt to 18") << 18.0 << 36.0 << 0.0 << -6.35 << 18 << 18 << 18;
    QTest::newRow("a millimetre down is 2.83 pt: 38.83 rounds up to 39")
        << 18.0 << 36.0 << 0.0 << 1.0 << 18 << 39 << 18;
    QTest::newRow("half a millimetre down is 1.42 pt: 19.42 rounds down to 19")
        << 18.0 << 18.0 << 0.0 << 0.5 << 18 << 19 << 18;
    QTest::newRow("1.5 mm left is 4.25 pt: 13.75 rounds up to 14, the right margin gains as much")
        << 18.0 << 18.0 << -1.5 << 0.0 << 14 << 18 << 22;
    QTest::newRow("2 mm right is 5.67 pt: the right margin gives it up, a line keeps its 80 cells")
        << 18.0 << 18.0 << 2.0 << 0.0 << 24 << 18 << 12;
    QTest::newRow("from margins of a fraction: the sum is rounded") << 14.17 << 14.17 << 0.0 << 1.5 << 14 << 18 << 18;
    QTest::newRow("no move saves the margins as they are") << 18.0 << 36.0 << 0.0 << 0.0 << 18 << 36 << 18;
}

void LineUpTest::savesTheMoveInWholePoints()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, right);
    QFETCH(double, down);
    QFETCH(int, newLeft);
    QFETCH(int, newTop);
    QFETCH(int, newRight);
    LineUpFixture fixture;
    fixture.info.geometry.margins.setLeft(left);
    fixture.info.geometry.margins.setTop(top);
    LineUp& window = fixture.open();
    fixture.right()->setValue(right);
    fixture.down()->setValue(down);

    // What Save will write is shown before it is pressed.
    QVERIFY2(fixture.text("lblLineUpResult")
                 .contains(QStringLiteral("left %1 pt, top %2 pt, right %3 pt").arg(newLeft).arg(newTop).arg(newRight)),
             qPrintable(fixture.text("lblLineUpResult")));
    fixture.saveButton()->click();
    QCOMPARE(fixture.info.offsets.size(), 1);
    QCOMPARE(fixture.info.offsets.at(0).printer, QStringLiteral("Labels-PDF"));
    QCOMPARE(fixture.info.offsets.at(0).left, std::optional<int>(newLeft));
    QCOMPARE(fixture.info.offsets.at(0).top, std::optional<int>(newTop));
    QCOMPARE(fixture.info.offsets.at(0).right, std::optional<int>(newRight));
    QVERIFY(fixture.boxes.shown.isEmpty());
    QCOMPARE(fixture.changed->size(), 1);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void LineUpTest::showsTheMoveInInches()
{
    LineUpFixture fixture;
    fixture.open();
    QCOMPARE(fixture.text("lblLineUpDownInches"), QStringLiteral("= 0.00 in"));
    fixture.down()->setValue(-6.35);
    QCOMPARE(fixture.text("lblLineUpDownInches"), QStringLiteral("= -0.25 in"));
    fixture.right()->setValue(12.7);
    QCOMPARE(fixture.text("lblLineUpRightInches"), QStringLiteral("= 0.50 in"));
    QCOMPARE(fixture.text("lblLineUpDownInches"), QStringLiteral("= -0.25 in"));
    QVERIFY(fixture.info.offsets.isEmpty());
}

void LineUpTest::refusesAMoveThatLeavesTheSheet_data()
{
    QTest::addColumn<double>("right"); // mm, from 18 pt left and 36 pt top
    QTest::addColumn<double>("down");
    QTest::addColumn<QString>("why");
    QTest::newRow("left margin below 0") << -7.0 << 0.0 << QStringLiteral("the left margin would be -2 pt");
    QTest::newRow("top margin below 0") << 0.0 << -13.0 << QStringLiteral("the top margin would be -1 pt");
    // 7 mm is 19.8 pt: more than the 18 pt right margin can give up.
    QTest::newRow("right margin below 0") << 7.0 << 0.0 << QStringLiteral("the right margin would be -2 pt");
    // 30 mm is 85 pt: from a top margin of 121 the 53 lines end 1 pt below
    // the printer's bottom margin at 756.
    QTest::newRow("the bottom-right label onto a second page")
        << 0.0 << 30.0 << QStringLiteral("BOTTOM RIGHT label's last line would fall 0.01 in (0.4 mm) below");
}

void LineUpTest::refusesAMoveThatLeavesTheSheet()
{
    QFETCH(double, right);
    QFETCH(double, down);
    QFETCH(QString, why);
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    fixture.right()->setValue(right);
    fixture.down()->setValue(down);
    fixture.saveButton()->click();
    QVERIFY(fixture.info.offsets.isEmpty());
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY2(fixture.boxes.shown.at(0).text.startsWith(QStringLiteral("The print cannot be moved that far: ")),
             qPrintable(fixture.boxes.shown.at(0).text));
    QVERIFY2(fixture.boxes.shown.at(0).text.contains(why), qPrintable(fixture.boxes.shown.at(0).text));
    QCOMPARE(fixture.boxes.shown.at(0).title, title);
    QCOMPARE(fixture.boxes.shown.at(0).style, 48);
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.changed->size(), 0);
}

void LineUpTest::faultIsToldAndTheWindowStays()
{
    LineUpFixture fixture;
    fixture.info.outcome = {
        OptionsOutcome::Status::NotWritable, {}, QStringLiteral("/home/user/.cups/lpoptions: Permission denied")};
    LineUp& window = fixture.open();
    fixture.down()->setValue(-6.35);
    fixture.saveButton()->click();
    QCOMPARE(fixture.info.offsets.size(), 1);
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY(fixture.boxes.shown.at(0).text.contains(QStringLiteral("/home/user/.cups/lpoptions: Permission denied")));
    QCOMPARE(fixture.boxes.shown.at(0).title, title);
    QCOMPARE(fixture.boxes.shown.at(0).style, 48);
    QCOMPARE(fixture.changed->size(), 0);

    // Still open, the move kept, and Save works once the file can be written.
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.down()->value(), -6.35);
    QVERIFY(fixture.saveButton()->isEnabled() && fixture.cancelButton()->isEnabled());
    fixture.info.outcome = {};
    fixture.saveButton()->click();
    QCOMPARE(fixture.info.offsets.size(), 2);
    QCOMPARE(fixture.changed->size(), 1);
    QVERIFY(!window.isVisible());
}

void LineUpTest::faultsAreWorded_data()
{
    QTest::addColumn<OptionsOutcome>("outcome");
    QTest::addColumn<QStringList>("says");
    using Status = OptionsOutcome::Status;
    const QString notChanged = QStringLiteral("Where the printer puts the page was not changed: ");
    QTest::newRow("saved: nothing to say")
        << OptionsOutcome{Status::Saved, QStringLiteral("Labels-PDF"), {}} << QStringList();
    QTest::newRow("no server, with the system's words")
        << OptionsOutcome{Status::NoServer, QStringLiteral("Labels-PDF"), QStringLiteral("Connection refused")}
        << QStringList{notChanged + QStringLiteral("the print server does not answer."),
                       QStringLiteral("print service (CUPS) is running"),
                       QStringLiteral("The print system said: Connection refused")};
    QTest::newRow("the printer gone since the window opened")
        << OptionsOutcome{Status::PrinterGone, QStringLiteral("Labels-PDF"), {}}
        << QStringList{notChanged + QStringLiteral("the printer Labels-PDF is no longer set up.")};
    QTest::newRow("the options file not writable: its path and why")
        << OptionsOutcome{Status::NotWritable, QStringLiteral("Labels-PDF"),
                          QStringLiteral("/home/user/.cups/lpoptions: Permission denied")}
        << QStringList{notChanged + QStringLiteral("your printer options could not be saved."),
                       QStringLiteral("\r\n/home/user/.cups/lpoptions: Permission denied\r\n"),
                       QStringLiteral("They are as they were.")};
    QTest::newRow("refused by the print server's side: its reason")
        << OptionsOutcome{Status::Refused, QStringLiteral("Labels-PDF"), QStringLiteral("no room for the labels")}
        << QStringList{notChanged + QStringLiteral("no room for the labels")};
}

void LineUpTest::faultsAreWorded()
{
    QFETCH(OptionsOutcome, outcome);
    QFETCH(QStringList, says);
    const QString message = offsetsMessage(outcome);
    QCOMPARE(message.isEmpty(), says.isEmpty());
    for (const QString& part : says) {
        QVERIFY2(message.contains(part), qPrintable(message));
    }
}

void LineUpTest::resetRemovesTheOffsets()
{
    LineUpFixture fixture;
    fixture.info.geometry.margins.setTop(18); // the user's page-top
    LineUp& window = fixture.open();
    fixture.down()->setValue(2.0);
    fixture.resetButton()->click();
    QCOMPARE(fixture.info.offsets.size(), 1);
    QCOMPARE(fixture.info.offsets.at(0).left, std::nullopt);
    QCOMPARE(fixture.info.offsets.at(0).top, std::nullopt);
    QCOMPARE(fixture.changed->size(), 1);

    // Asked again: the printer's own margins shown, the move back to none.
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.info.asked, 2);
    QVERIFY(fixture.text("lblLineUpPrinter").contains(QStringLiteral("margins 0.25 in left, 0.5 in top")));
    QCOMPARE(fixture.down()->value(), 0.0);
    QVERIFY(fixture.text("lblLineUpResult").contains(QStringLiteral("left 18 pt, top 36 pt")));

    // A reset that fails says so and changes nothing shown.
    fixture.info.outcome = {OptionsOutcome::Status::NoServer, {}, {}};
    fixture.resetButton()->click();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.changed->size(), 1);
    QCOMPARE(fixture.info.asked, 2);
}

void LineUpTest::printerThatCannotBeLinedUpOffersNothingToSave_data()
{
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<QString>("printerLine");
    QTest::addColumn<QString>("guide");
    QTest::newRow("a raw queue: named, and said so")
        << PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels-Raw"))
        << QStringLiteral("Labels-Raw · a raw queue: the printer itself places the text")
        << QStringLiteral("Labels-Raw is a raw queue: the printer's own firmware places the text, so it cannot be "
                          "lined up here.");
    QTest::newRow("no print server") << PrinterGeometry::unknownBecause(Unknown::NoServer)
                                     << QStringLiteral("No printer")
                                     << QStringLiteral(
                                            "No print server is running, so there is no printer to line up.");
    QTest::newRow("no default printer") << PrinterGeometry::unknownBecause(Unknown::NoDefaultPrinter)
                                        << QStringLiteral("No printer")
                                        << QStringLiteral("There is no default printer to line up.");
}

void LineUpTest::printerThatCannotBeLinedUpOffersNothingToSave()
{
    QFETCH(PrinterGeometry, geometry);
    QFETCH(QString, printerLine);
    QFETCH(QString, guide);
    LineUpFixture fixture;
    fixture.info.geometry = geometry;
    LineUp& window = fixture.open();
    QCOMPARE(fixture.text("lblLineUpPrinter"), printerLine);
    QVERIFY2(fixture.text("lblLineUpGuide").startsWith(guide), qPrintable(fixture.text("lblLineUpGuide")));
    QVERIFY(!fixture.saveButton()->isVisible());
    QVERIFY(!fixture.resetButton()->isVisible());
    QVERIFY(!fixture.down()->isVisible() && !fixture.right()->isVisible());
    QCOMPARE(fixture.cancelButton()->text(), QStringLiteral("Close"));
    fixture.cancelButton()->click();
    QVERIFY(!window.isVisible());
    QVERIFY(fixture.info.offsets.isEmpty());
}

void LineUpTest::cancelChangesNothing()
{
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    fixture.right()->setValue(-3.0);
    fixture.down()->setValue(-6.35);
    fixture.cancelButton()->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(fixture.info.offsets.isEmpty());
    QCOMPARE(fixture.changed->size(), 0);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

// Offscreen pictures of the window to look at: a printer that can be lined
// up, with a move typed in, and a raw queue. Saved only when
// QUILLET_SCREENSHOTS names a folder.
void LineUpTest::looksTidy()
{
    const QString folder = qEnvironmentVariable("QUILLET_SCREENSHOTS");
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    fixture.down()->setValue(-6.35);
    QVERIFY(window.grab().width() > 0);
    if (!folder.isEmpty()) {
        QVERIFY(window.grab().save(folder + QStringLiteral("/lineup.png")));
    }
    LineUpFixture raw;
    raw.info.geometry = PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels-Raw"));
    LineUp& rawWindow = raw.open();
    if (!folder.isEmpty()) {
        QVERIFY(rawWindow.grab().save(folder + QStringLiteral("/lineup-raw.png")));
    }
}

QTEST_MAIN(LineUpTest)
#include "tst_lineup.moc"
