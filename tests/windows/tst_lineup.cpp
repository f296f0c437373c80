// SPDX-License-Identifier: GPL-3.0-or-later
// Line Up the Printer over a fake print server and a fake store of offsets:
// the window shows the sheet's line-up model (its arithmetic and words are
// tested in tests/sheet): it asks what was measured on which label and
// shows what the page says it should be, reads what is typed in either
// decimal sign and tells what it cannot read, saves the offset and the
// margins it shows (both or neither), refuses what no margins serve before
// anything is written, Reset removes both, and a printer that cannot be
// lined up offers nothing to save.

#include "session/quilletprinter.h"
#include "tests/support/fakes.h"
#include "tests/support/warnings.h"
#include "views/measuredlabel.h"
#include "windows/lineup.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString title = QStringLiteral("Line Up the Printer");
const QString printer = QStringLiteral("Labels-PDF");
const Label topLeft = *Label::fromIndex(0);

// The window over a fake printer (the private PDF queue's Letter, 18 pt left,
// 36 pt top unless told otherwise) as Quillet's printer, shown and answered.
struct LineUpFixture {
    FakePrinterInfo info;
    FakePrinterOffsets offsets;
    FakeBoxes boxes;
    FakePrinterChoice choice;
    FakePrinter printer;
    QuilletPrinter quillets{choice, printer, info, offsets};
    std::unique_ptr<LineUp> window;
    std::unique_ptr<QSignalSpy> changed;

    LineUp& open()
    {
        window = std::make_unique<LineUp>(quillets, offsets, boxes, nullptr);
        changed = std::make_unique<QSignalSpy>(window.get(), &LineUp::offsetsChanged);
        window->show();
        // A window that never asks fails the test through its stray warning.
        if (!QTest::qWaitFor([this] { return info.asked == 1 && !isBusy(); })) {
            qWarning("the window did not ask the print server");
        }
        return *window;
    }

    bool isBusy() const { return !cancelButton()->isEnabled(); }
    QComboBox* label() const { return window->findChild<QComboBox*>(QStringLiteral("labelMeasured")); }
    QLineEdit* right() const { return window->findChild<QLineEdit*>(QStringLiteral("markRight")); }
    QLineEdit* below() const { return window->findChild<QLineEdit*>(QStringLiteral("markBelow")); }
    QPushButton* saveButton() const { return window->findChild<QPushButton*>(QStringLiteral("saveButton")); }
    QPushButton* resetButton() const { return window->findChild<QPushButton*>(QStringLiteral("resetButton")); }
    QPushButton* cancelButton() const { return window->findChild<QPushButton*>(QStringLiteral("cancelButton")); }
    QString text(const char* objectName) const
    {
        return window->findChild<QLabel*>(QString::fromLatin1(objectName))->text();
    }
    // Types into both boxes as a user does, key by key.
    void type(const QString& rightText, const QString& belowText) const
    {
        right()->clear();
        below()->clear();
        QTest::keyClicks(right(), rightText);
        QTest::keyClicks(below(), belowText);
    }
};

// The default locale for one test, put back after it.
struct UsersLocale {
    explicit UsersLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~UsersLocale() { QLocale::setDefault(before); }
    UsersLocale(const UsersLocale&) = delete;
    UsersLocale& operator=(const UsersLocale&) = delete;
    QLocale before;
};

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

} // namespace

Q_DECLARE_METATYPE(PrinterGeometry)

class LineUpTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void asksWhatWasMeasuredAndShowsWhatToExpect();
    void expectsWhatTheOffsetInForceSays();
    void typedDistancesAreReadOrTold_data();
    void typedDistancesAreReadOrTold();
    void savesTheOffsetAndMarginsItShows();
    void refusedMeasurementIsToldAndNothingIsWritten();
    void paperThatHoldsNotAllNineOffersTheRest();
    void optionsFaultPutsTheOffsetBack();
    void settingsFaultWritesNothing();
    void resetRemovesBoth();
    void printerThatCannotBeLinedUpOffersNothingToSave_data();
    void printerThatCannotBeLinedUpOffersNothingToSave();
    void cancelAndEscapeChangeNothing();
    void looksTidy();
    void aScreenReaderReadsEveryLineInFull();
    void measuredLinesAnswerAsQLabelDoes();
};

void LineUpTest::asksWhatWasMeasuredAndShowsWhatToExpect()
{
    const UsersLocale locale(english);
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    QCOMPARE(window.objectName(), QStringLiteral("LineUp"));
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(fixture.info.asked, 1);
    const auto* printerText = window.findChild<QLabel*>(QStringLiteral("printerText"));
    QCOMPARE(printerText->accessibleName(), QStringLiteral("Printer"));
    QCOMPARE(
        printerText->text(),
        QStringLiteral("Labels-PDF · Letter · margins 0.25 in left, 0.5 in top · 10 characters, 6 lines per inch"));
    QCOMPARE(printerText->textFormat(), Qt::PlainText);

    // The nine labels by their spoken names, the top left first and chosen.
    QComboBox* label = fixture.label();
    QCOMPARE(label->accessibleName(), QStringLiteral("Label measured"));
    QStringList names;
    for (int i = 0; i < label->count(); ++i) {
        names += label->itemText(i);
    }
    QCOMPARE(names, (QStringList{"Top left", "Top centre", "Top right", "Middle left", "Middle centre", "Middle right",
                                 "Bottom left", "Bottom centre", "Bottom right"}));
    QCOMPARE(label->currentText(), QStringLiteral("Top left"));

    // Two boxes of millimetres, empty, each beside what the page says; the
    // first has the focus.
    QCOMPARE(fixture.right()->accessibleName(), QStringLiteral("Mark right of corner"));
    QCOMPARE(fixture.below()->accessibleName(), QStringLiteral("Mark below corner"));
    QVERIFY(fixture.right()->text().isEmpty() && fixture.below()->text().isEmpty());
    QCOMPARE(window.focusWidget(), fixture.right());
    QCOMPARE(fixture.text("rightExpected"), QStringLiteral("expected 4.4 mm"));
    QCOMPARE(fixture.text("belowExpected"), QStringLiteral("expected 23.5 mm"));
    QCOMPARE(fixture.right()->accessibleDescription(), QStringLiteral("expected 4.4 mm"));
    label->setCurrentIndex(1); // the top centre label's cells start 5.4 pt nearer its corner
    QCOMPARE(fixture.text("rightExpected"), QStringLiteral("expected 3.2 mm"));
    QCOMPARE(fixture.text("belowExpected"), QStringLiteral("expected 23.5 mm"));

    QStringList buddies;
    for (const QLabel* caption : window.findChildren<QLabel*>()) {
        if (caption->buddy() != nullptr) {
            buddies += caption->text() + QLatin1Char('>') + caption->buddy()->accessibleName();
        }
    }
    buddies.sort();
    QCOMPARE(buddies, (QStringList{QStringLiteral("&Label measured:>Label measured"),
                                   QStringLiteral("Mark &below corner:>Mark below corner"),
                                   QStringLiteral("Mark &right of corner:>Mark right of corner")}));
    QVERIFY(fixture.info.offsets.isEmpty());
    QCOMPARE(fixture.offsets.saves, 0);
}

void LineUpTest::expectsWhatTheOffsetInForceSays()
{
    const UsersLocale locale(german);
    LineUpFixture fixture;
    fixture.offsets.kept.insert(printer, QPointF(3.0, 2.0) * pointsPerMillimetre);
    fixture.open();
    QVERIFY2(fixture.text("printerText").endsWith(QStringLiteral(" · lined up: 3,0 mm right, 2,0 mm down")),
             qPrintable(fixture.text("printerText")));
    QCOMPARE(fixture.text("rightExpected"), QStringLiteral("expected 7,4 mm"));
    QCOMPARE(fixture.text("belowExpected"), QStringLiteral("expected 25,5 mm"));
}

void LineUpTest::typedDistancesAreReadOrTold_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed"); // into the first box; the second holds 23,5 or 23.5
    QTest::addColumn<QString>("problem");
    QTest::newRow("German: 1.5") << german << QStringLiteral("1.5") << QString();
    QTest::newRow("German: 1,5") << german << QStringLiteral("1,5") << QString();
    QTest::newRow("English: 1.5") << english << QStringLiteral("1.5") << QString();
    QTest::newRow("English: 1,5") << english << QStringLiteral("1,5") << QString();
    QTest::newRow("German: 1.000 refused")
        << german << QStringLiteral("1.000")
        << QStringLiteral("Mark right of corner: \u201C1.000\u201D reads as groups of digits, a thousand in one "
                          "language and one in another. Type the millimetres with at most one decimal sign, as 12.5 "
                          "or 12,5.");
    QTest::newRow("English: 80 names the limit, and is kept as typed")
        << english << QStringLiteral("80")
        << QStringLiteral("Mark right of corner: 80 mm is more than this box takes: at most 50 mm either way. A + "
                          "that far from its label's corner is not lined up from here; check what you measured.");
}

void LineUpTest::typedDistancesAreReadOrTold()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    const UsersLocale users(locale);
    LineUpFixture fixture;
    fixture.info.defaultPrinter.printable = {}; // a printer that prints to the paper's edges, with room to move
    fixture.open();
    fixture.type(typed, QStringLiteral("23.5"));
    QCOMPARE(fixture.right()->text(), typed);
    if (!problem.isEmpty()) {
        QCOMPARE(fixture.text("resultText"), problem);
        fixture.saveButton()->click();
        QCOMPARE(fixture.boxes.shown.size(), 1);
        QCOMPARE(fixture.boxes.shown.at(0).text, problem);
        QCOMPARE(fixture.boxes.shown.at(0).title, title);
        QVERIFY(fixture.info.offsets.isEmpty());
        QCOMPARE(fixture.offsets.saves, 0);
        QVERIFY(fixture.window->isVisible());
        return;
    }
    // One and a half millimetres either way, 2.9 mm left of where the page
    // says, told in the user's decimal sign.
    const LineUpPlan plan = planLineUp(fixture.info.defaultPrinter, {topLeft, 1.5, 23.5});
    QCOMPARE(fixture.text("resultText"), planSentence(fixture.info.defaultPrinter, plan, locale));
    QVERIFY2(fixture.text("resultText")
                 .startsWith(locale == german ? QStringLiteral("The printer puts the page 2,9 mm left")
                                              : QStringLiteral("The printer puts the page 2.9 mm left")),
             qPrintable(fixture.text("resultText")));
    fixture.saveButton()->click();
    QVERIFY(fixture.boxes.shown.isEmpty());
    QCOMPARE(fixture.offsets.kept.value(printer), plan.offset);
    QCOMPARE(fixture.info.offsets.size(), 1);
}

void LineUpTest::savesTheOffsetAndMarginsItShows()
{
    const UsersLocale locale(english);
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    // The mark measured 3 mm right and 2 mm below where the page says it sits.
    fixture.type(QStringLiteral("7.4"), QStringLiteral("25.5"));
    QCOMPARE(fixture.text("resultText"),
             QStringLiteral("The printer puts the page 3.0 mm right and 2.0 mm down from where its margins say. Save "
                            "keeps that, and sets the margins that put a full label inside each of the nine with the "
                            "room shared evenly: left 6.4 mm, 0.25 in (18 pt); top -1.1 mm, -0.04 in (-3 pt); right "
                            "6.4 mm, 0.25 in (18 pt). Now they are left 6.4 mm, top 12.7 mm, right 6.4 mm. The top "
                            "margin, -1.1 mm, is nearer the paper's top edge than the printer prints (12.7 mm): what "
                            "lies there does not print, and no text of the labels lined up does."));
    fixture.saveButton()->click();
    QVERIFY(fixture.boxes.shown.isEmpty());
    const QPointF kept = fixture.offsets.kept.value(printer) / pointsPerMillimetre;
    QVERIFY2(std::abs(kept.x() - 2.955) < 0.001 && std::abs(kept.y() - 2.022) < 0.001,
             qPrintable(QStringLiteral("%1, %2 mm").arg(kept.x()).arg(kept.y())));
    QCOMPARE(fixture.info.offsets.size(), 1);
    QCOMPARE(fixture.info.offsets.at(0).printer, printer);
    QCOMPARE(fixture.info.offsets.at(0).left, std::optional<int>(18));
    QCOMPARE(fixture.info.offsets.at(0).top, std::optional<int>(-3));
    QCOMPARE(fixture.info.offsets.at(0).right, std::optional<int>(18));
    QCOMPARE(fixture.changed->size(), 1);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void LineUpTest::refusedMeasurementIsToldAndNothingIsWritten()
{
    const UsersLocale locale(english);
    LineUpFixture fixture;
    // At 12 characters per inch no margins put the three columns of text in
    // their labels, wherever the page lies.
    fixture.info.defaultPrinter.cpi = 12;
    LineUp& window = fixture.open();
    fixture.type(QStringLiteral("4.4"), QStringLiteral("23.5"));
    fixture.saveButton()->click();
    QVERIFY(fixture.info.offsets.isEmpty());
    QCOMPARE(fixture.offsets.saves, 0);
    QCOMPARE(fixture.boxes.shown.size(), 1);
    const QString& told = fixture.boxes.shown.at(0).text;
    QVERIFY2(told.startsWith(QStringLiteral("The printer cannot be lined up: at 12 characters per inch")),
             qPrintable(told));
    QCOMPARE(fixture.text("resultText"), told);
    QCOMPARE(fixture.boxes.shown.at(0).title, title);
    QCOMPARE(fixture.boxes.shown.at(0).style, 48);
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.changed->size(), 0);
}

// A4 at the 3 mm margins of a driverless printer that takes no Letter: the
// mark measured exactly where the page says. The right labels cannot be
// reached with the others, and the window says so and offers the six it
// can line up, before Save, never asking to measure again; Save saves them.
void LineUpTest::paperThatHoldsNotAllNineOffersTheRest()
{
    const UsersLocale locale(english);
    LineUpFixture fixture;
    PrinterGeometry& a4 = fixture.info.defaultPrinter;
    a4.paper = {595.28, 841.89};
    a4.paperName = QStringLiteral("A4");
    a4.margins = QMarginsF(1, 1, 1, 1) * 3.0 * pointsPerMillimetre;
    a4.printable = a4.margins;
    LineUp& window = fixture.open();
    QCOMPARE(fixture.text("rightExpected"), QStringLiteral("expected 1.1 mm"));
    QCOMPARE(fixture.text("belowExpected"), QStringLiteral("expected 13.8 mm"));
    fixture.type(QStringLiteral("1.1"), QStringLiteral("13.8"));
    const QString shown = fixture.text("resultText");
    QVERIFY2(shown.startsWith(QStringLiteral("Not all nine labels can be lined up on A4. Top right, Middle right and "
                                             "Bottom right cannot be reached with the others")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("inside each of the six it can reach")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("The right margin, 0.0 mm, is nearer the paper's right edge than the "
                                           "printer prints (3.0 mm)")),
             qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("measured"), Qt::CaseInsensitive), qPrintable(shown));
    fixture.saveButton()->click();
    QVERIFY(fixture.boxes.shown.isEmpty());
    QCOMPARE(fixture.info.offsets.size(), 1);
    QCOMPARE(fixture.info.offsets.at(0).left, std::optional<int>(20));
    QCOMPARE(fixture.info.offsets.at(0).top, std::optional<int>(3));
    QCOMPARE(fixture.info.offsets.at(0).right, std::optional<int>(0));
    QCOMPARE(fixture.changed->size(), 1);
    QVERIFY(!window.isVisible());
}

void LineUpTest::optionsFaultPutsTheOffsetBack()
{
    LineUpFixture fixture;
    const QPointF before(2.0, 1.0);
    fixture.offsets.kept.insert(printer, before);
    fixture.info.outcome = {OptionsOutcome::Status::NotWritable,
                            {},
                            QStringLiteral("/home/user/.cups/lpoptions"),
                            QStringLiteral("Permission denied")};
    LineUp& window = fixture.open();
    fixture.type(QStringLiteral("6"), QStringLiteral("24"));
    fixture.saveButton()->click();
    QCOMPARE(fixture.info.offsets.size(), 1);
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY(fixture.boxes.shown.at(0).text.contains(QStringLiteral("/home/user/.cups/lpoptions: Permission denied")));
    QCOMPARE(fixture.boxes.shown.at(0).style, 48);
    QCOMPARE(fixture.offsets.kept.value(printer), before);
    QCOMPARE(fixture.changed->size(), 0);

    // Still open, what was typed kept, and Save works once the file can be written.
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.right()->text(), QStringLiteral("6"));
    QVERIFY(fixture.saveButton()->isEnabled() && fixture.cancelButton()->isEnabled());
    fixture.info.outcome = {};
    fixture.saveButton()->click();
    QCOMPARE(fixture.info.offsets.size(), 2);
    QVERIFY(fixture.offsets.kept.value(printer) != before);
    QCOMPARE(fixture.changed->size(), 1);
    QVERIFY(!window.isVisible());
}

void LineUpTest::settingsFaultWritesNothing()
{
    LineUpFixture fixture;
    fixture.offsets.writable = false;
    LineUp& window = fixture.open();
    fixture.type(QStringLiteral("6"), QStringLiteral("24"));
    fixture.saveButton()->click();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.at(0).text, offsetNotKeptMessage());
    QVERIFY(fixture.info.offsets.isEmpty());
    QCOMPARE(fixture.changed->size(), 0);
    QVERIFY(window.isVisible());
}

void LineUpTest::resetRemovesBoth()
{
    const UsersLocale locale(english);
    LineUpFixture fixture;
    fixture.info.defaultPrinter.margins.setTop(18); // the user's page-top
    fixture.offsets.kept.insert(printer, QPointF(8.5, 5.7));
    LineUp& window = fixture.open();
    fixture.type(QStringLiteral("6"), QStringLiteral("24"));
    fixture.resetButton()->click();
    QCOMPARE(fixture.info.offsets.size(), 1);
    QCOMPARE(fixture.info.offsets.at(0).left, std::nullopt);
    QCOMPARE(fixture.info.offsets.at(0).top, std::nullopt);
    QCOMPARE(fixture.info.offsets.at(0).right, std::nullopt);
    QVERIFY(!fixture.offsets.kept.contains(printer));
    QCOMPARE(fixture.changed->size(), 1);

    // Asked again: the printer's own margins shown, no offset, the boxes empty.
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.info.asked, 2);
    QCOMPARE(fixture.text("printerText"),
             QStringLiteral("Labels-PDF · Letter · margins 0.25 in left, 0.5 in top · 10 characters, 6 lines per "
                            "inch"));
    QVERIFY(fixture.right()->text().isEmpty() && fixture.below()->text().isEmpty());
    QCOMPARE(fixture.text("rightExpected"), QStringLiteral("expected 4.4 mm"));

    // A reset that fails says so and puts back what was kept.
    fixture.offsets.kept.insert(printer, QPointF(1, 1));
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
    fixture.info.defaultPrinter = geometry;
    LineUp& window = fixture.open();
    QCOMPARE(fixture.text("printerText"), printerLine);
    QVERIFY2(fixture.text("guideText").startsWith(guide), qPrintable(fixture.text("guideText")));
    QVERIFY(!fixture.saveButton()->isVisible());
    QVERIFY(!fixture.resetButton()->isVisible());
    QVERIFY(!fixture.right()->isVisible() && !fixture.below()->isVisible() && !fixture.label()->isVisible());
    QCOMPARE(fixture.cancelButton()->text(), QStringLiteral("Close"));
    fixture.cancelButton()->click();
    QVERIFY(!window.isVisible());
    QVERIFY(fixture.info.offsets.isEmpty());
    QCOMPARE(fixture.offsets.saves, 0);
}

void LineUpTest::cancelAndEscapeChangeNothing()
{
    for (const bool escape : {false, true}) {
        LineUpFixture fixture;
        LineUp& window = fixture.open();
        fixture.type(QStringLiteral("6"), QStringLiteral("24"));
        if (escape) {
            QTest::keyClick(fixture.right(), Qt::Key_Escape);
        } else {
            fixture.cancelButton()->click();
        }
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(fixture.info.offsets.isEmpty());
        QCOMPARE(fixture.offsets.saves, 0);
        QCOMPARE(fixture.changed->size(), 0);
        QVERIFY(fixture.boxes.shown.isEmpty());
    }
}

// Offscreen pictures of the window to look at: a printer that can be lined
// up, with a measurement typed in, the same on A4, which holds six labels,
// and a raw queue. Saved only when
// QUILLET_SCREENSHOTS names a folder.
void LineUpTest::looksTidy()
{
    const QString folder = qEnvironmentVariable("QUILLET_SCREENSHOTS");
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    fixture.type(QStringLiteral("7.4"), QStringLiteral("25.5"));
    QVERIFY(window.grab().width() > 0);
    if (!folder.isEmpty()) {
        QVERIFY(window.grab().save(folder + QStringLiteral("/lineup.png")));
    }
    LineUpFixture a4;
    a4.info.defaultPrinter.paper = {595.28, 841.89};
    a4.info.defaultPrinter.paperName = QStringLiteral("A4");
    LineUp& a4Window = a4.open();
    a4.type(QStringLiteral("4.4"), QStringLiteral("23.5"));
    QVERIFY(a4.text("resultText").startsWith(QStringLiteral("Not all nine")));
    if (!folder.isEmpty()) {
        QVERIFY(a4Window.grab().save(folder + QStringLiteral("/lineup-a4.png")));
    }
    LineUpFixture raw;
    raw.info.defaultPrinter = PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels-Raw"));
    LineUp& rawWindow = raw.open();
    if (!folder.isEmpty()) {
        QVERIFY(rawWindow.grab().save(folder + QStringLiteral("/lineup-raw.png")));
    }
}

// Each line that tells something keeps its name and carries its whole text
// as its description, new with each change; every mnemonic is the window's only one.
void LineUpTest::aScreenReaderReadsEveryLineInFull()
{
    const UsersLocale locale(english);
    LineUpFixture fixture;
    LineUp& window = fixture.open();
    const auto read = [&window](const char* objectName, QAccessible::Text what) {
        QWidget* line = window.findChild<QLabel*>(QString::fromLatin1(objectName));
        return QAccessible::queryAccessibleInterface(line)->text(what);
    };
    const QList<std::pair<const char*, QString>> lines{{"printerText", QStringLiteral("Printer")},
                                                       {"guideText", QStringLiteral("What to do")},
                                                       {"resultText", QStringLiteral("What Save does")}};
    for (const auto& [objectName, name] : lines) {
        QCOMPARE(read(objectName, QAccessible::Name), name);
        QCOMPARE(read(objectName, QAccessible::Description), fixture.text(objectName));
    }
    QVERIFY(!read("guideText", QAccessible::Description).isEmpty());
    const QString before = read("resultText", QAccessible::Description);
    fixture.type(QStringLiteral("5"), QStringLiteral("20"));
    QVERIFY(read("resultText", QAccessible::Description) != before);
    QCOMPARE(read("resultText", QAccessible::Description), fixture.text("resultText"));
    // A refusal of two lines, shown as the message box shows it, is read
    // with a line feed alone between them.
    fixture.info.defaultPrinter.cpi = 12;
    window.refresh();
    fixture.type(QStringLiteral("4.4"), QStringLiteral("23.5"));
    QVERIFY(fixture.text("resultText").contains(QStringLiteral("\r\n")));
    QString spoken = fixture.text("resultText");
    spoken.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(read("resultText", QAccessible::Description), spoken);

    // The chooser of the label measured: its caption as its name, the label
    // chosen as its value.
    QComboBox* label = fixture.label();
    label->setCurrentIndex(4);
    QAccessibleInterface* chooser = QAccessible::queryAccessibleInterface(label);
    QCOMPARE(chooser->text(QAccessible::Name), QStringLiteral("Label measured"));
    QCOMPARE(chooser->text(QAccessible::Value), QStringLiteral("Middle centre"));
    QCOMPARE(chooser->role(), QAccessible::ComboBox);
    QCOMPARE(chooser->childCount(), 1);
    QCOMPARE(chooser->child(0)->object(), static_cast<QObject*>(label->view()));

    QList<QChar> mnemonics;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        mnemonics += QKeySequence::mnemonic(button->text())[0].key() == 0
                         ? QChar()
                         : QChar(QKeySequence::mnemonic(button->text())[0].key());
    }
    for (const QLabel* caption : window.findChildren<QLabel*>()) {
        if (caption->buddy() != nullptr) {
            mnemonics += QChar(QKeySequence::mnemonic(caption->text())[0].key());
        }
    }
    mnemonics.removeAll(QChar());
    for (const QChar key : mnemonics) {
        QVERIFY2(mnemonics.count(key) == 1, qPrintable(QStringLiteral("Alt+%1 twice").arg(key)));
    }
}

// The window's lines remember what they measured across windows: each must
// answer as a plain QLabel in the same state does, however it came to that
// state, so a line measured once for one text, font or setting is never
// answered for another.
void LineUpTest::measuredLinesAnswerAsQLabelDoes()
{
    const QString paragraph = QStringLiteral("Print the alignment page and hold it over a sheet of labels against "
                                             "the light; measure where the + crosses the label's edges.");
    QWidget window;
    QLineEdit buddy(&window);
    MeasuredLabel measured(&window);
    QLabel plain(&window);
    const auto same = [&](const char* state) {
        const QString what = QString::fromLatin1(state);
        QVERIFY2(measured.sizeHint() == plain.sizeHint(), qPrintable(what + QStringLiteral(": size hint")));
        QVERIFY2(measured.minimumSizeHint() == plain.minimumSizeHint(),
                 qPrintable(what + QStringLiteral(": minimum size hint")));
        for (const int width : {0, 120, 300, 578}) {
            QVERIFY2(measured.heightForWidth(width) == plain.heightForWidth(width),
                     qPrintable(what + QStringLiteral(": height at %1").arg(width)));
        }
    };
    const auto both = [&](const std::function<void(QLabel&)>& change) {
        change(measured);
        change(plain);
    };
    same("empty");
    both([&](QLabel& label) { label.setText(paragraph); });
    same("a paragraph on one line");
    both([](QLabel& label) { label.setWordWrap(true); });
    same("the paragraph wrapped");
    both([](QLabel& label) {
        QFont bold = label.font();
        bold.setBold(true);
        label.setFont(bold);
    });
    same("the paragraph in bold");
    both([](QLabel& label) { label.setContentsMargins(0, 0, 40, 0); });
    same("the paragraph with a margin");
    both([](QLabel& label) { label.setText(QStringLiteral("Mark &right of corner:")); });
    same("a caption without a buddy");
    both([&](QLabel& label) { label.setBuddy(&buddy); });
    same("a caption with a buddy");
}

QTEST_MAIN(LineUpTest)
#include "tst_lineup.moc"
