// Line Up the Printer over a fake print server: the window shows the sheet's
// line-up model (its arithmetic and words are tested in tests/sheet): the
// move shown is the move saved, a refused move is told before anything is
// written, a fault is told and the window stays, Reset asks again, and a
// printer that cannot be lined up offers nothing to save.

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
    QDoubleSpinBox* right() const { return window->findChild<QDoubleSpinBox*>(QStringLiteral("rightBox")); }
    QDoubleSpinBox* down() const { return window->findChild<QDoubleSpinBox*>(QStringLiteral("downBox")); }
    QPushButton* saveButton() const { return window->findChild<QPushButton*>(QStringLiteral("saveButton")); }
    QPushButton* resetButton() const { return window->findChild<QPushButton*>(QStringLiteral("resetButton")); }
    QPushButton* cancelButton() const { return window->findChild<QPushButton*>(QStringLiteral("cancelButton")); }
    QString text(const char* objectName) const
    {
        return window->findChild<QLabel*>(QString::fromLatin1(objectName))->text();
    }
};

} // namespace

// The data table further down carries PrinterGeometry in a QVariant, which needs the type declared
// as a metatype, at global scope and ahead of that use.
Q_DECLARE_METATYPE(PrinterGeometry)

class LineUpTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void namesThePrinterAndWhereItPutsThePage();
    void savesTheMoveItShows();
    void showsTheMoveInInches();
    void refusedMoveIsToldAndNothingIsWritten();
    void faultIsToldAndTheWindowStays();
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
    const auto* printer = window.findChild<QLabel*>(QStringLiteral("printerText"));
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

void LineUpTest::savesTheMoveItShows()
{
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    // 2 mm right and 1 mm down from 18 pt left, 36 pt top, 18 pt right: the
    // right margin gives up what the left one gains.
    fixture.right()->setValue(2.0);
    fixture.down()->setValue(1.0);

    // What Save will write is shown before it is pressed.
    QCOMPARE(
        fixture.text("resultText"),
        QStringLiteral("Save sets the margins to left 24 pt, top 39 pt, right 12 pt (from 18 pt, 36 pt, 18 pt now), "
                       "in whole points as the printer reads them."));
    fixture.saveButton()->click();
    QCOMPARE(fixture.info.offsets.size(), 1);
    QCOMPARE(fixture.info.offsets.at(0).printer, QStringLiteral("Labels-PDF"));
    QCOMPARE(fixture.info.offsets.at(0).left, std::optional<int>(24));
    QCOMPARE(fixture.info.offsets.at(0).top, std::optional<int>(39));
    QCOMPARE(fixture.info.offsets.at(0).right, std::optional<int>(12));
    QVERIFY(fixture.boxes.shown.isEmpty());
    QCOMPARE(fixture.changed->size(), 1);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void LineUpTest::showsTheMoveInInches()
{
    LineUpFixture fixture;
    fixture.open();
    QCOMPARE(fixture.text("downInches"), QStringLiteral("= 0.00 in"));
    fixture.down()->setValue(-6.35);
    QCOMPARE(fixture.text("downInches"), QStringLiteral("= -0.25 in"));
    fixture.right()->setValue(12.7);
    QCOMPARE(fixture.text("rightInches"), QStringLiteral("= 0.50 in"));
    QCOMPARE(fixture.text("downInches"), QStringLiteral("= -0.25 in"));
    QVERIFY(fixture.info.offsets.isEmpty());
}

void LineUpTest::refusedMoveIsToldAndNothingIsWritten()
{
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    // 30 mm down pushes the bottom-right label's last line onto a second page.
    fixture.down()->setValue(30.0);
    fixture.saveButton()->click();
    QVERIFY(fixture.info.offsets.isEmpty());
    QCOMPARE(fixture.boxes.shown.size(), 1);
    const QString& told = fixture.boxes.shown.at(0).text;
    QCOMPARE(told, lineUpRefusal(fixture.info.geometry, lineUpMargins(fixture.info.geometry, 0.0, 30.0)));
    QVERIFY2(told.startsWith(QStringLiteral("The print cannot be moved that far: "))
                 && told.contains(QStringLiteral("BOTTOM RIGHT label's last line would fall 0.01 in (0.4 mm) below")),
             qPrintable(told));
    QCOMPARE(fixture.boxes.shown.at(0).title, title);
    QCOMPARE(fixture.boxes.shown.at(0).style, 48);
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.changed->size(), 0);
}

void LineUpTest::faultIsToldAndTheWindowStays()
{
    LineUpFixture fixture;
    fixture.info.outcome = {OptionsOutcome::Status::NotWritable,
                            {},
                            QStringLiteral("/home/user/.cups/lpoptions"),
                            QStringLiteral("Permission denied")};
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
    QCOMPARE(fixture.info.offsets.at(0).right, std::nullopt);
    QCOMPARE(fixture.changed->size(), 1);

    // Asked again: the printer's own margins shown, the move back to none.
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.info.asked, 2);
    QVERIFY(fixture.text("printerText").contains(QStringLiteral("margins 0.25 in left, 0.5 in top")));
    QCOMPARE(fixture.down()->value(), 0.0);
    QVERIFY(fixture.text("resultText").contains(QStringLiteral("left 18 pt, top 36 pt")));

    // A reset that fails says so and changes nothing shown.
    fixture.info.outcome = {OptionsOutcome::Status::NoServer, {}, {}, {}};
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
    // A raw queue is known by name and can be shown as such; the two rows after it have no printer
    // to name, so their line reads "No printer".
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
    QCOMPARE(fixture.text("printerText"), printerLine);
    QVERIFY2(fixture.text("guideText").startsWith(guide), qPrintable(fixture.text("guideText")));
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

// Widgets need a QApplication, which this main() creates before it runs the tests. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(LineUpTest)
#include "tst_lineup.moc"
