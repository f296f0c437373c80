// SPDX-License-Identifier: GPL-3.0-or-later
// The Preview opened from the window's Sheet menu: it shows the chosen
// label's page where the printer puts it (its own offset included), follows
// the job as it is edited, and its Print is the window's Print, for the
// printer it shows: asked again first, and when that changed, shown and not
// printed.

#include "sheet/alignmentpage.h"
#include "sheet/distance.h"
#include "sheet/labels.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "views/entrylist.h"
#include "windows/preview.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

QString readOut(const Preview& preview, QLatin1String name)
{
    for (const QLabel* label : preview.findChildren<QLabel*>()) {
        if (label->accessibleName() == name) {
            return label->text();
        }
    }
    return {};
}

QString fitLine(const Preview& preview) { return readOut(preview, QLatin1String("Fit")); }

Preview* open(Main& window)
{
    // Offscreen, showing a tool window raises it, which the platform cannot do.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    window.mnupreview->trigger();
    return window.findChild<Preview*>(QStringLiteral("Preview"));
}

} // namespace

class PreviewWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void builtOnlyWhenFirstOpened();
    void showsWhetherTheChosenLabelFits();
    void followsTheJob();
    void aKeystrokeDrawsWhatAWholeDrawingWould();
    void printIsTheWindowsPrint();
    void printerChangedSinceShownIsShownNotPrinted();
    void showsThePrintersOffset();
    void alignmentPageGoesTheLabelsWay();
    void lineUpMovesThePreview();
};

void PreviewWindowTest::builtOnlyWhenFirstOpened()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    QCOMPARE(window.mnusheet->actions().first(), window.mnupreview);
    QCOMPARE(window.mnupreview->text(), QStringLiteral("&Preview…"));
    QVERIFY(window.findChild<Preview*>() == nullptr);
    QCOMPARE(fixture.printerInfo.asked, 0);
    QVERIFY(open(window) != nullptr);
    QCOMPARE(fixture.printerInfo.asked, 1);
}

void PreviewWindowTest::showsWhetherTheChosenLabelFits()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    for (QLineEdit* comment : window.txtcomm1) {
        comment->setText(QStringLiteral("ABCDEFGHIJKLMNO"));
    }
    window.Optlabel.at(8)->click(); // bottom right: its last line ends below the label at a 0.5 in top margin
    Preview* preview = open(window);
    QVERIFY(fitLine(*preview).startsWith(QStringLiteral("Does not fit:")));

    fixture.printerInfo.defaultPrinter.margins.setTop(18);
    preview->close();
    preview = open(window);
    QVERIFY2(fitLine(*preview).startsWith(QStringLiteral("Fits:")), qPrintable(fitLine(*preview)));

    fixture.printerInfo.defaultPrinter =
        PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels-Raw"));
    preview->close();
    preview = open(window);
    QVERIFY(fitLine(*preview).startsWith(QStringLiteral("Cannot tell:")));
}

void PreviewWindowTest::followsTheJob()
{
    WindowFixture fixture;
    fixture.printerInfo.defaultPrinter.margins.setTop(18);
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("DISK"));
    Preview* preview = open(window);
    QCOMPARE(preview->scene().chosen.index(), 0);
    const auto drawn = [preview] {
        QString text;
        for (const PlacedCharacter& character : preview->scene().layout.characters) {
            text += character.character;
        }
        return text.remove(QLatin1Char(' '));
    };
    QCOMPARE(drawn(), QStringLiteral("DISK"));

    window.ndisk->setText(QStringLiteral("SYSTEM"));
    QCOMPARE(drawn(), QStringLiteral("SYSTEM"));
    window.txtcomm1.at(0)->setText(QStringLiteral("boot"));
    window.files->addEntry(QStringLiteral("AUTOEXEC"));
    QCOMPARE(drawn(), QStringLiteral("SYSTEMAUTOEXECboot"));
    window.Optlabel.at(5)->click(); // bottom centre: reading order 7
    QCOMPARE(preview->scene().chosen.index(), 7);
    QVERIFY(fitLine(*preview).startsWith(QStringLiteral("Fits:")));
}

// A keystroke draws again only the lines it changed: what the screen then
// shows is what drawing the whole Preview anew shows, pixel for pixel, and
// the print server is not asked again.
void PreviewWindowTest::aKeystrokeDrawsWhatAWholeDrawingWould()
{
    WindowFixture fixture;
    // Half the label's width off to the right: the ends of the lines lie
    // on the label beside, each character red on a red cell.
    fixture.printerInfo.defaultPrinter.margins.setLeft(72);
    Main& window = fixture.open();
    window.show();
    window.ndisk->setText(QStringLiteral("WORK"));
    window.files->addEntry(QStringLiteral("REPORT.DOC"));
    window.files->addEntry(QStringLiteral("BUDGET.XLS"));
    window.txtcomm1.at(1)->setText(QStringLiteral("final"));
    Preview* preview = open(window);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    const int asked = fixture.printerInfo.asked;
    const auto screen = [preview] { return preview->screen()->grabWindow(preview->winId()).toImage(); };
    const auto typeInto = [&](QLineEdit* box, const QString& keys) {
        for (const QChar key : keys) {
            QTest::keyClick(box, key.toLatin1());
            QCoreApplication::processEvents();
        }
    };

    // Into the disk name and a comment, up to the label's edge and back,
    // and into a line that was empty.
    typeInto(window.ndisk, QStringLiteral("BENCH 1998"));
    QCOMPARE(screen(), preview->grab().toImage());
    typeInto(window.txtcomm1.at(1), QStringLiteral(" draft of the weekly"));
    QCOMPARE(screen(), preview->grab().toImage());
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(window.txtcomm1.at(1), Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
    typeInto(window.txtcomm1.at(0), QStringLiteral("kept"));
    QCOMPARE(screen(), preview->grab().toImage());
    QCOMPARE(readOut(*preview, QLatin1String("Fit")),
             preview->findChild<QLabel*>(QStringLiteral("fitText"))->accessibleDescription());
    QCOMPARE(fixture.printerInfo.asked, asked);
}

void PreviewWindowTest::printIsTheWindowsPrint()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("SAME"));
    window.Optlabel.at(4)->click();
    Preview* preview = open(window);
    const LabelJob job = window.labelJob();
    preview->findChild<QPushButton*>(QStringLiteral("printButton"))->click();
    QCOMPARE(fixture.printerInfo.asked, 2);  // when shown, and again before printing
    QCOMPARE(fixture.boxes.shown.size(), 2); // the checklist and the question, as from the window
    QCOMPARE(fixture.boxes.shown.at(1).text, QStringLiteral("You are about to print on the MIDDLE CENTER label"));
    QCOMPARE(fixture.printer.jobs.size(), 1);
    QCOMPARE(fixture.printer.jobs.first().document, labelDocument(labelPage(job)));
    // The printed label shows as used in the preview, and the next one is chosen.
    QVERIFY(preview->scene().used.isUsed(*Label::fromIndex(4)));
    QCOMPARE(preview->scene().chosen.index(), 5);
}

void PreviewWindowTest::printerChangedSinceShownIsShownNotPrinted()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("SAME"));
    Preview* preview = open(window);
    auto* print = preview->findChild<QPushButton*>(QStringLiteral("printButton"));

    // Another default printer since the Preview was shown: it is shown, and
    // nothing is asked or printed.
    fixture.printerInfo.defaultPrinter.printer = QStringLiteral("Other-PDF");
    print->click();
    QCOMPARE(fixture.printerInfo.asked, 2);
    QVERIFY(fixture.printer.jobs.isEmpty());
    QVERIFY(fixture.boxes.shown.isEmpty());
    QCOMPARE(preview->scene().printer->printer, QStringLiteral("Other-PDF"));
    QVERIFY(readOut(*preview, QLatin1String("Printer")).startsWith(QStringLiteral("Other-PDF · ")));

    // The same printer lined up meanwhile moves the page: shown, not printed.
    fixture.printerOffsets.kept.insert(QStringLiteral("Other-PDF"), QPointF(8.5, 0));
    print->click();
    QVERIFY(fixture.printer.jobs.isEmpty());
    QCOMPARE(preview->scene().printer->offset, QPointF(8.5, 0));

    // The same printer now printing on the sheet's paper instead of its own
    // A4: what the Printer line says changed, so it is shown, not printed.
    fixture.printerInfo.defaultPrinter.paperOrigin.ownPaper = QStringLiteral("A4");
    print->click();
    QVERIFY(fixture.printer.jobs.isEmpty());
    QCOMPARE(preview->scene().printer->paperOrigin.ownPaper, QStringLiteral("A4"));

    // Pressed again with nothing changed: printed as the window prints.
    print->click();
    QCOMPARE(fixture.printerInfo.asked, 5);
    QCOMPARE(fixture.printer.jobs.size(), 1);
    QCOMPARE(fixture.boxes.shown.size(), 2);
}

void PreviewWindowTest::showsThePrintersOffset()
{
    WindowFixture fixture;
    fixture.printerOffsets.kept.insert(QStringLiteral("Labels-PDF"), QPointF(1.5, 2.0) * pointsPerMillimetre);
    Main& window = fixture.open();
    Preview* preview = open(window);
    QCOMPARE(preview->scene().printer->offset, QPointF(1.5, 2.0) * pointsPerMillimetre);
    QCOMPARE(readOut(*preview, QLatin1String("Printer")),
             QStringLiteral("Labels-PDF · Letter · margins 0.25 in left, 0.5 in top · 10 characters, 6 lines per inch "
                            "· lined up: 1.5 mm right, 2.0 mm down"));
}

void PreviewWindowTest::alignmentPageGoesTheLabelsWay()
{
    WindowFixture fixture;
    fixture.printerOffsets.kept.insert(QStringLiteral("Labels-PDF"), QPointF(-3, 4));
    Main& window = fixture.open();
    window.mnualign->trigger();
    // Where the printer puts the page asked first; then the checklist, then
    // the page, saying where the marks sit on that printer: no question, and
    // the sheet is untouched.
    QCOMPARE(fixture.printerInfo.asked, 1);
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY(fixture.boxes.shown.first().text.startsWith(QStringLiteral("Quillet is about to print.")));
    QCOMPARE(fixture.printer.jobs.size(), 1);
    QCOMPARE(fixture.printer.jobs.first().title, QStringLiteral("Quillet alignment page"));
    PrinterGeometry linedUp = fixture.printerInfo.defaultPrinter;
    linedUp.offset = QPointF(-3, 4);
    QCOMPARE(fixture.printer.jobs.first().document, labelDocument(alignmentPage(linedUp)));
    QVERIFY(fixture.printer.jobs.first().document.contains("3.4 mm right and"));
    QCOMPARE(fixture.sheet.saves, 0);

    // A fault is told as for a label, naming the alignment page.
    fixture.printer.outcome.status = PrintOutcome::Status::NotAccepting;
    window.mnualign->trigger();
    QCOMPARE(fixture.boxes.shown.size(), 3);
    QVERIFY(fixture.boxes.shown.last().text.startsWith(
        QStringLiteral("The alignment page was not printed: the printer labels is not accepting jobs.")));
    QVERIFY(window.cmdreset->isVisibleTo(&window));
    QVERIFY(window.mnualign->isEnabled());
}

void PreviewWindowTest::lineUpMovesThePreview()
{
    WindowFixture fixture;
    Main& window = fixture.open();
    window.ndisk->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    for (QLineEdit* comment : window.txtcomm1) {
        comment->setText(QStringLiteral("ABCDEFGHIJKLMNO"));
    }
    window.Optlabel.at(8)->click();
    Preview* preview = open(window);
    QVERIFY(fitLine(*preview).startsWith(QStringLiteral("Does not fit:")));

    window.mnulineup->trigger();
    auto* lineUp = window.findChild<QDialog*>(QStringLiteral("LineUp"));
    QVERIFY(lineUp != nullptr);
    QCOMPARE(lineUp->windowTitle(), QStringLiteral("Line Up the Printer"));
    auto* save = lineUp->findChild<QPushButton*>(QStringLiteral("saveButton"));
    QTRY_VERIFY(save->isEnabled()); // once the printer has answered
    // The top left mark measured 1 mm right of and 2 mm above where the page
    // says (4.4 mm and 23.5 mm).
    QTest::keyClicks(lineUp->findChild<QLineEdit*>(QStringLiteral("markRight")), QStringLiteral("5.4"));
    QTest::keyClicks(lineUp->findChild<QLineEdit*>(QStringLiteral("markBelow")), QStringLiteral("21.5"));
    save->click();
    QCOMPARE(fixture.printerInfo.offsets.size(), 1);
    QCOMPARE(fixture.printerInfo.offsets.first().printer, QStringLiteral("Labels-PDF"));
    QCOMPARE(fixture.printerInfo.offsets.first().left, std::optional<int>(18));
    QCOMPARE(fixture.printerInfo.offsets.first().top, std::optional<int>(9));
    QVERIFY(fixture.printerOffsets.kept.contains(QStringLiteral("Labels-PDF")));
    QVERIFY2(fitLine(*preview).startsWith(QStringLiteral("Fits:")), qPrintable(fitLine(*preview)));
    QVERIFY(readOut(*preview, QLatin1String("Printer")).endsWith(QStringLiteral("lined up: 1.0 mm right, 2.0 mm up")));
}

QTEST_MAIN(PreviewWindowTest)
#include "tst_previewwindow.moc"
