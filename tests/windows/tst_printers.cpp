// SPDX-License-Identifier: GPL-3.0-or-later
// Quillet's own printer, over fakes: Choose Printer lists what the print
// server offers and makes one of them Quillet's printer (never the print
// system's default), every print and prediction then goes to it, each
// printer's tray keeps its own sheet, and a printer found gone is said so
// once and given up for the default.

#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "windows/chooseprinter.h"
#include "windows/lineup.h"
#include "windows/preview.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString second = QStringLiteral("Labels-B");
const QString gone = QStringLiteral("The printer Labels-B is no longer there. Quillet prints on the default printer "
                                    "again.");

// The default PDF printer, a second queue on A4 and an instance of it.
Destinations threePrinters()
{
    return {{{QStringLiteral("Labels-PDF"), QStringLiteral("Letter"), true},
             {second, QStringLiteral("A4"), false},
             {second + QStringLiteral("/wide"), QStringLiteral("A4"), false}},
            std::nullopt,
            {}};
}

// Opens Choose Printer and waits for its list.
ChoosePrinter* openChooser(Main& window)
{
    window.mnuchooseprinter->trigger();
    auto* chooser = window.findChild<ChoosePrinter*>(QStringLiteral("ChoosePrinter"));
    const auto* list = chooser == nullptr ? nullptr : chooser->findChild<QListWidget*>(QStringLiteral("printerList"));
    if (list != nullptr && !QTest::qWaitFor([list] { return list->isEnabled(); })) {
        return nullptr;
    }
    return chooser;
}

QStringList rows(const ChoosePrinter& chooser)
{
    QStringList texts;
    const auto* list = chooser.findChild<QListWidget*>(QStringLiteral("printerList"));
    for (int i = 0; i < list->count(); ++i) {
        texts += list->item(i)->text();
    }
    return texts;
}

// Chooses row `row` with Use This Printer.
void choose(Main& window, int row)
{
    ChoosePrinter* chooser = openChooser(window);
    QVERIFY(chooser != nullptr);
    chooser->findChild<QListWidget*>(QStringLiteral("printerList"))->setCurrentRow(row);
    chooser->findChild<QPushButton*>(QStringLiteral("useButton"))->click();
}

} // namespace

class PrintersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void chooserListsEachPrinterWithItsPaperAndLineUp();
    void chosenPrinterTakesEveryPrintAndPrediction();
    void pickingTheDefaultIsGoingBackToIt();
    void listingFaultIsSaid();
    void eachPrinterKeepsItsOwnSheet();
    void goneAtPrintIsSaidAndNothingIsUsed();
    void goneAtPreviewIsSaidOnceAndTheDefaultShown();
};

void PrintersTest::chooserListsEachPrinterWithItsPaperAndLineUp()
{
    WindowFixture fixture;
    fixture.printerInfo.listed = threePrinters();
    fixture.printerOffsets.kept.insert(second, QPointF(2, 3));
    Main& window = fixture.open();
    window.show();
    ChoosePrinter* chooser = openChooser(window);
    QVERIFY(chooser != nullptr);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("Choose Printer"));
    QCOMPARE(rows(*chooser), (QStringList{QStringLiteral("Labels-PDF (default) · Letter · not lined up"),
                                          QStringLiteral("Labels-B · A4 · lined up"),
                                          QStringLiteral("Labels-B/wide · A4 · not lined up")}));
    QCOMPARE(chooser->findChild<QLabel*>(QStringLiteral("stateText"))->text(),
             QStringLiteral("Quillet prints on the default printer, Labels-PDF."));
    QCOMPARE(chooser->findChild<QListWidget*>(QStringLiteral("printerList"))->currentRow(), 0);

    // Cancel chooses nothing.
    chooser->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    QCOMPARE(fixture.printerChoice.saves, 0);
    QCOMPARE(fixture.printer.destination, QString());
}

void PrintersTest::chosenPrinterTakesEveryPrintAndPrediction()
{
    WindowFixture fixture;
    fixture.printerInfo.listed = threePrinters();
    PrinterGeometry a4;
    a4.paper = QSizeF(595.28, 841.89);
    a4.paperName = QStringLiteral("A4");
    fixture.printerInfo.geometries.insert(second, a4);
    Main& window = fixture.open();
    window.show();
    choose(window, 1);
    QCOMPARE(fixture.printerChoice.kept, second);
    QCOMPARE(fixture.printer.destination, second);
    QCOMPARE(fixture.printerInfo.destination, second);

    // Print, the alignment page, the Preview and Line Up are all about it.
    window.ndisk->setText(QStringLiteral("DISK"));
    window.cmdprint->click();
    window.mnualign->trigger();
    QCOMPARE(fixture.printer.jobs.size(), 2);
    QCOMPARE(fixture.printer.jobs.at(0).destination, second);
    QCOMPARE(fixture.printer.jobs.at(1).destination, second);
    // Offscreen, showing a tool window raises it, which the platform cannot do.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    window.mnupreview->trigger();
    auto* preview = window.findChild<Preview*>(QStringLiteral("Preview"));
    QVERIFY(preview != nullptr);
    QVERIFY(
        preview->findChild<QLabel*>(QStringLiteral("printerText"))->text().startsWith(QStringLiteral("Labels-B · A4")));
    window.mnulineup->trigger();
    auto* lineUp = window.findChild<LineUp*>(QStringLiteral("LineUp"));
    QVERIFY(lineUp != nullptr);
    QTRY_COMPARE(lineUp->geometry().printer, second);
    lineUp->reject();

    // Chosen again when the window starts anew.
    fixture.window.reset();
    fixture.printer.destination.clear();
    fixture.open();
    QCOMPARE(fixture.printer.destination, second);

    // Use the Default Printer goes back, and is kept so.
    ChoosePrinter* chooser = openChooser(*fixture.window);
    QCOMPARE(chooser->findChild<QLabel*>(QStringLiteral("stateText"))->text(),
             QStringLiteral("Quillet prints on Labels-B."));
    QCOMPARE(chooser->findChild<QListWidget*>(QStringLiteral("printerList"))->currentRow(), 1);
    chooser->findChild<QPushButton*>(QStringLiteral("defaultButton"))->click();
    QCOMPARE(fixture.printerChoice.kept, QString());
    QCOMPARE(fixture.printer.destination, QString());
}

// The default printer's own row is the default printer: Quillet follows the
// print system's default and keeps its sheet.
void PrintersTest::pickingTheDefaultIsGoingBackToIt()
{
    WindowFixture fixture;
    fixture.printerInfo.listed = threePrinters();
    fixture.printerChoice.kept = second;
    Main& window = fixture.open();
    window.show();
    choose(window, 0);
    QCOMPARE(fixture.printerChoice.kept, QString());
    QCOMPARE(fixture.printer.destination, QString());
}

void PrintersTest::listingFaultIsSaid()
{
    WindowFixture fixture;
    fixture.printerInfo.listed = {{}, Unknown::NoServer, {}};
    Main& window = fixture.open();
    window.show();
    ChoosePrinter* chooser = openChooser(window);
    QCOMPARE(chooser->findChild<QLabel*>(QStringLiteral("stateText"))->text(),
             QStringLiteral("The printers cannot be listed: no print server is running."));
    QVERIFY(!chooser->findChild<QPushButton*>(QStringLiteral("useButton"))->isEnabled());
    QVERIFY(chooser->findChild<QPushButton*>(QStringLiteral("defaultButton"))->isEnabled());
    chooser->reject();

    // The printer chosen is not among those listed: it is said to be gone,
    // and none of the others is picked for the user.
    fixture.printerInfo.listed = threePrinters();
    fixture.printerInfo.listed.list.removeAt(1);
    fixture.printerInfo.listed.list.removeAt(1);
    fixture.window.reset();
    fixture.printerChoice.kept = second;
    Main& again = fixture.open();
    again.show();
    chooser = openChooser(again);
    QCOMPARE(chooser->findChild<QLabel*>(QStringLiteral("stateText"))->text(),
             QStringLiteral("Quillet prints on Labels-B, which is no longer there: choose another, or the default "
                            "printer."));
    QCOMPARE(chooser->findChild<QListWidget*>(QStringLiteral("printerList"))->currentRow(), -1);
}

void PrintersTest::eachPrinterKeepsItsOwnSheet()
{
    WindowFixture fixture;
    fixture.printerInfo.listed = threePrinters();
    fixture.sheet.text = QStringLiteral("110000000");
    Main& window = fixture.open();
    window.show();
    QVERIFY(window.Optlabel.at(0)->isUsed());

    // Labels-B's tray holds a sheet of its own: new, its top left chosen.
    choose(window, 1);
    QVERIFY(!window.Optlabel.at(0)->isUsed());
    QVERIFY(window.Optlabel.at(0)->isChecked());
    window.ndisk->setText(QStringLiteral("DISK"));
    window.cmdprint->click();
    QCOMPARE(fixture.sheet.others.value(second), QStringLiteral("100000000"));
    QCOMPARE(fixture.sheet.text, QStringLiteral("110000000"));

    // Back on the default printer, its sheet as it was, its next free label chosen.
    choose(window, 0);
    QVERIFY(window.Optlabel.at(0)->isUsed() && window.Optlabel.at(3)->isUsed());
    QVERIFY(window.Optlabel.at(6)->isChecked());
    QCOMPARE(fixture.sheet.others.value(second), QStringLiteral("100000000"));
}

void PrintersTest::goneAtPrintIsSaidAndNothingIsUsed()
{
    WindowFixture fixture;
    fixture.printerInfo.listed = threePrinters();
    fixture.printerChoice.kept = second;
    fixture.printer.gone = QStringList{second};
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("DISK"));
    window.cmdprint->click();
    QVERIFY(fixture.printer.jobs.isEmpty());
    QCOMPARE(fixture.boxes.shown.last().text, gone + QStringLiteral("\r\nThe label was not printed."));
    QCOMPARE(fixture.printerChoice.kept, QString());
    QCOMPARE(fixture.printer.destination, QString());
    QVERIFY(fixture.sheet.others.value(second).isEmpty());
    QVERIFY(fixture.sheet.text.isEmpty());

    // The next print is on the default printer.
    window.cmdprint->click();
    QCOMPARE(fixture.printer.jobs.size(), 1);
    QCOMPARE(fixture.sheet.text, QStringLiteral("100000000"));
}

void PrintersTest::goneAtPreviewIsSaidOnceAndTheDefaultShown()
{
    WindowFixture fixture;
    fixture.printerChoice.kept = second;
    fixture.printerInfo.gone = QStringList{second};
    Main& window = fixture.open();
    window.show();
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    window.mnupreview->trigger();
    auto* preview = window.findChild<Preview*>(QStringLiteral("Preview"));
    QVERIFY(preview != nullptr);
    QTRY_VERIFY(preview->scene().printer.has_value());
    QCOMPARE(preview->scene().printer->printer, QStringLiteral("Labels-PDF"));
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().text, gone);
    QCOMPARE(fixture.printerChoice.kept, QString());
    // Asked again, nothing more is said.
    window.mnupreview->trigger();
    QCOMPARE(fixture.boxes.shown.size(), 1);
}

QTEST_MAIN(PrintersTest)
#include "tst_printers.moc"
