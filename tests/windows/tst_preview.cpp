// SPDX-License-Identifier: GPL-3.0-or-later
// The Preview window offscreen: its read-out lines show the scene's words and
// follow the page and the printer; the chosen and the used labels as drawn;
// the characters off their label in red; Print, Close and Escape. The scene
// itself and its words are the sheet model's (tests/sheet/tst_sheetscene.cpp).

#include "printing/labelpage.h"
#include "sheet/labels.h"
#include "sheet/sheetscene.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"
#include "views/sheetview.h"
#include "windows/preview.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace quillet;

namespace {

// A full label for position button `position`: each comment 3 characters
// past the label's edge.
LabelJob fullJob(int position)
{
    const testing::ExpectedPosition& place = testing::expectedPosition(position);
    LabelJob job;
    job.column = place.column;
    job.line = place.line;
    job.diskName = QStringLiteral("HOLIDAY PHOTOS 1997");
    const char* entries[] = {"BEACH01", "BEACH02", "DINNER", "HARBOUR", "HIKE",
                             "MARKET",  "OLDTOWN", "SUNSET", "TRAIN",   "README"};
    for (std::size_t i = 0; i < printLines; ++i) {
        job.entries.at(i) = QString::fromLatin1(entries[i]);
        job.comments.at(i) = QStringLiteral("scanned at 300 dpi");
    }
    return job;
}

QStringList fullPage(int position) { return labelPage(fullJob(position)); }

PrinterGeometry pdfPrinter(double left, double top, QSizeF paper = {612, 792})
{
    PrinterGeometry geometry;
    geometry.printer = QStringLiteral("Labels-PDF");
    geometry.paper = paper;
    geometry.margins = QMarginsF(left, top, 18, 36);
    return geometry;
}

QLabel* line(const Preview& preview, const QString& accessibleName)
{
    for (QLabel* label : preview.findChildren<QLabel*>()) {
        if (label->accessibleName() == accessibleName) {
            return label;
        }
    }
    return nullptr;
}

SheetView* view(const Preview& preview, const QString& accessibleName)
{
    for (SheetView* drawing : preview.findChildren<SheetView*>()) {
        if (drawing->accessibleName() == accessibleName) {
            return drawing;
        }
    }
    return nullptr;
}

// The colour drawn at a point of the paper (in points).
QColor colourAt(const SheetView& drawing, const QImage& image, QPointF onPaper)
{
    const QPoint pixel = (drawing.paperToWidget().map(onPaper) * image.devicePixelRatio()).toPoint();
    return image.pixelColor(pixel);
}

bool isRed(QColor colour) { return colour.red() > 150 && colour.green() < 110 && colour.blue() < 110; }

// The darkest colour drawn inside a cell (in points), a little within it.
QColor darkestIn(const SheetView& drawing, const QImage& image, const QRectF& cell)
{
    const QRect pixels = drawing.paperToWidget().mapRect(cell.adjusted(0.5, 0.5, -0.5, -0.5)).toAlignedRect();
    const QRect scaled(pixels.topLeft() * image.devicePixelRatio(), pixels.size() * image.devicePixelRatio());
    QColor darkest(Qt::white);
    for (int y = scaled.top(); y <= scaled.bottom(); ++y) {
        for (int x = scaled.left(); x <= scaled.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.lightness() < darkest.lightness()) {
                darkest = colour;
            }
        }
    }
    return darkest;
}

// Drawn grey, as what does not print is: ink no darker than mid grey.
bool isGreyInk(QColor colour)
{
    return std::abs(colour.red() - colour.green()) < 12 && std::abs(colour.green() - colour.blue()) < 12
           && colour.lightness() >= 0x80 && colour.lightness() < 0xd0;
}

bool hasRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isRed(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

const QSizeF a4{595.28, 841.89};

// The label position button `index` chooses.
Label button(int index) { return *Label::ofButton(index); }

// A sheet whose labels of these position buttons are used.
SheetState usedButtons(std::initializer_list<int> buttons)
{
    SheetState sheet;
    for (const int index : buttons) {
        sheet.setUsed(button(index));
    }
    return sheet;
}

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }

    void readOutsShowTheScenesWords();
    void aScreenReaderHearsEveryLineInFull();
    void chosenAndUsedLabelsAsDrawn();
    void charactersOffTheLabelAreRed();
    void charactersThatDoNotPrintAreGrey();
    void followsThePageAndThePrinter();
    void printAsksOnceCloseAndEscapeClose();
    void screenshots();
};

// What an accessibility client reads of each line and drawing: the line's
// name and, as its description, its whole text, new with each verdict.
void PreviewTest::aScreenReaderHearsEveryLineInFull()
{
    Preview preview(nullptr);
    preview.setPages({{button(8), fullPage(8), {}}});
    preview.setPrinterGeometry(pdfPrinter(18, 18));
    const auto read = [](QWidget* widget, QAccessible::Text what) {
        return QAccessible::queryAccessibleInterface(widget)->text(what);
    };
    QLabel* fit = line(preview, QStringLiteral("Fit"));
    QLabel* printer = line(preview, QStringLiteral("Printer"));
    QCOMPARE(read(fit, QAccessible::Name), QStringLiteral("Fit"));
    QVERIFY2(read(fit, QAccessible::Description).startsWith(QStringLiteral("Fits: ")),
             qPrintable(read(fit, QAccessible::Description)));
    QCOMPARE(read(fit, QAccessible::Description), fit->text());
    QCOMPARE(read(printer, QAccessible::Name), QStringLiteral("Printer"));
    QCOMPARE(read(printer, QAccessible::Description), printer->text());
    QCOMPARE(read(view(preview, QStringLiteral("Label")), QAccessible::Description),
             QStringLiteral("Bottom right label, 11 lines; every line lies inside the label."));
    QCOMPARE(read(view(preview, QStringLiteral("Sheet")), QAccessible::Description),
             QStringLiteral("The sheet: the Bottom right label chosen; no label used."));

    // The printer's margins change: the new verdict is read.
    preview.setPrinterGeometry(pdfPrinter(18, 36));
    QVERIFY2(read(fit, QAccessible::Description).startsWith(QStringLiteral("Does not fit: ")),
             qPrintable(read(fit, QAccessible::Description)));
    QVERIFY2(read(view(preview, QStringLiteral("Label")), QAccessible::Description)
                 .endsWith(QStringLiteral("; the last line crosses the label's bottom edge.")),
             qPrintable(read(view(preview, QStringLiteral("Label")), QAccessible::Description)));
    preview.setPrinterGeometry(PrinterGeometry::unknownBecause(Unknown::NoPrinter));
    QVERIFY(read(fit, QAccessible::Description).startsWith(QStringLiteral("Cannot tell: ")));
    preview.setUsed(usedButtons({0, 4}));
    QCOMPARE(read(view(preview, QStringLiteral("Sheet")), QAccessible::Description),
             QStringLiteral("The sheet: the Bottom right label chosen; Top left, Middle centre used."));
}

void PreviewTest::readOutsShowTheScenesWords()
{
    Preview preview(nullptr);
    QLabel* fit = preview.findChild<QLabel*>(QStringLiteral("fitText"));
    QLabel* printer = preview.findChild<QLabel*>(QStringLiteral("printerText"));
    QLabel* caption = preview.findChild<QLabel*>(QStringLiteral("labelCaption"));
    QVERIFY(fit != nullptr && printer != nullptr && caption != nullptr);
    QCOMPARE(line(preview, QStringLiteral("Fit")), fit);
    QCOMPARE(line(preview, QStringLiteral("Printer")), printer);
    // The caption is named by its own words.
    QVERIFY(caption->accessibleName().isEmpty());
    const auto shown = [&] { return QStringList{fit->text(), printer->text(), caption->text()}; };
    const auto ofTheScene = [&preview] {
        const SheetScene& scene = preview.scene();
        return QStringList{fitText(scene), printerText(scene), labelCaption(scene)};
    };

    // Waiting for the print server until told where the printer puts the page.
    preview.setPages({{button(0), fullPage(0), {}}});
    QCOMPARE(shown(), ofTheScene());
    QVERIFY(!preview.scene().printer.has_value());
    QVERIFY(preview.scene().layout.characters.isEmpty());
    const PrinterGeometry fits = pdfPrinter(18, 18);
    preview.setPrinterGeometry(fits);
    QCOMPARE(shown(), ofTheScene());
    QCOMPARE(preview.scene().printer->margins, fits.margins);
    QVERIFY(!preview.scene().layout.characters.isEmpty());
    preview.setUsed(usedButtons({0}));
    QVERIFY(preview.scene().used.isUsed(button(0)));
    QCOMPARE(shown(), ofTheScene());
    preview.setPrinterGeometry(PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels-Raw")));
    QCOMPARE(shown(), ofTheScene());

    for (QLabel* label : {fit, printer, caption}) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // The lines wrap and can be selected; the verdict is bold.
    for (QLabel* label : {fit, printer}) {
        QVERIFY(label->wordWrap());
        QCOMPARE(label->textInteractionFlags(), Qt::TextSelectableByMouse);
    }
    QVERIFY(fit->font().bold());
    QVERIFY(!printer->font().bold());
    QVERIFY(!caption->wordWrap());
    QVERIFY(!caption->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
}

void PreviewTest::chosenAndUsedLabelsAsDrawn()
{
    Preview preview(nullptr);
    preview.resize(preview.sizeHint());
    const int chosen = 5; // bottom centre
    preview.setPages({{button(chosen), fullPage(chosen), {}}});
    preview.setPrinterGeometry(pdfPrinter(18, 18));
    // Top left, middle left and the chosen one itself.
    preview.setUsed(usedButtons({0, 1, 5}));

    // The scene is in the sheet's reading order.
    QCOMPARE(preview.scene().chosen.index(), 7);
    QCOMPARE(preview.scene().used.toText(), QStringLiteral("100100010"));

    SheetView* sheet = view(preview, QStringLiteral("Sheet"));
    QVERIFY(sheet != nullptr);
    const QImage image = sheet->grab().toImage();
    // A point inside each label clear of its text, its corners and a cross.
    const auto clearPoint = [](Label label) { return diskSheetLetter.labelBox(label).topLeft() + QPointF(99, 20); };
    const QColor grey = colourAt(*sheet, image, clearPoint(Label::ofButton(0).value()));
    QCOMPARE(grey, colourAt(*sheet, image, clearPoint(Label::ofButton(1).value())));
    QVERIFY2(grey.red() == grey.green() && grey.green() == grey.blue() && grey.red() < 230, qPrintable(grey.name()));
    QCOMPARE(colourAt(*sheet, image, clearPoint(Label::ofButton(3).value())), QColor(Qt::white));
    QCOMPARE(colourAt(*sheet, image, clearPoint(Label::ofButton(chosen).value())), grey);

    // The chosen label is framed, the others are not.
    const auto topEdge = [](Label label) {
        const QRectF box = diskSheetLetter.labelBox(label);
        return QPointF(box.center().x(), box.top());
    };
    const QColor frame = colourAt(*sheet, image, topEdge(Label::ofButton(chosen).value()));
    QVERIFY2(frame.blue() > frame.red() + 80, qPrintable(frame.name()));
    const QColor plainEdge = colourAt(*sheet, image, topEdge(Label::ofButton(3).value()));
    QVERIFY2(plainEdge.blue() < plainEdge.red() + 40, qPrintable(plainEdge.name()));

    auto* caption = preview.findChild<QLabel*>(QStringLiteral("labelCaption"));
    QVERIFY(caption != nullptr);
    QCOMPARE(caption->text(), QStringLiteral("Bottom centre label (used), enlarged"));
}

void PreviewTest::charactersOffTheLabelAreRed()
{
    Preview preview(nullptr);
    preview.resize(preview.sizeHint());
    preview.setPages({{button(8), fullPage(8), {}}});
    preview.setPrinterGeometry(pdfPrinter(18, 18));
    for (const QString& name : {QStringLiteral("Sheet"), QStringLiteral("Label")}) {
        QVERIFY2(!hasRed(view(preview, name)->grab().toImage()), qPrintable(name));
    }

    preview.setPrinterGeometry(pdfPrinter(18, 36));
    QCOMPARE(preview.scene().layout.fit.verdict, Fit::DoesNotFit);
    SheetView* label = view(preview, QStringLiteral("Label"));
    const QImage image = label->grab().toImage();
    QVERIFY(hasRed(image));
    // Red only where the layout puts a character outside the label.
    for (const PlacedCharacter& placed : preview.scene().layout.characters) {
        if (placed.character != QLatin1Char(' ') && placed.inside) {
            QVERIFY(!isRed(colourAt(*label, image, placed.cell.center())));
        }
    }
}

// What the page cut at the label's edge is drawn grey where it would have
// been, and so is what lies where the printer cannot print; what prints on
// the label is black.
void PreviewTest::charactersThatDoNotPrintAreGrey()
{
    Preview preview(nullptr);
    preview.resize(preview.sizeHint());
    const LabelJob job = fullJob(0);
    preview.setPages({{button(0), labelPage(job), pageNotes(job)}});
    preview.setPrinterGeometry(pdfPrinter(18, 18));
    SheetView* label = view(preview, QStringLiteral("Label"));
    QImage image = label->grab().toImage();
    const SheetLayout& layout = preview.scene().layout;
    QCOMPARE(layout.cut.size(), 30);
    for (const PlacedCharacter& cut : layout.cut) {
        if (cut.column == 25 && cut.character != QLatin1Char(' ')) { // clear of the label's frame
            const QColor ink = darkestIn(*label, image, cut.cell);
            QVERIFY2(isGreyInk(ink), qPrintable(ink.name()));
        }
    }
    const auto printed = std::find_if(layout.characters.cbegin(), layout.characters.cend(),
                                      [](const auto& c) { return c.character == QLatin1Char('B') && c.inside; });
    QVERIFY(printed != layout.characters.cend());
    QVERIFY(darkestIn(*label, image, printed->cell).lightness() < 0x40);

    // A printer that cannot print within half an inch of the paper's edge:
    // the line starts at 0.25 in, out of its reach.
    PrinterGeometry narrow = pdfPrinter(18, 18);
    narrow.printable = QMarginsF(36, 36, 36, 36);
    preview.setPrinterGeometry(narrow);
    image = label->grab().toImage();
    int unreached = 0;
    for (const PlacedCharacter& c : preview.scene().layout.characters) {
        if (showsOnSheet(c) && !c.inReach) {
            ++unreached;
            const QColor ink = darkestIn(*label, image, c.cell);
            QVERIFY2(isGreyInk(ink), qPrintable(ink.name()));
        }
    }
    QVERIFY(unreached > 0);
    QVERIFY2(preview.findChild<QLabel*>(QStringLiteral("fitText"))->text().contains(QStringLiteral("printable area")),
             qPrintable(preview.findChild<QLabel*>(QStringLiteral("fitText"))->text()));
}

void PreviewTest::followsThePageAndThePrinter()
{
    Preview preview(nullptr);
    const auto fit = [&preview] { return line(preview, QStringLiteral("Fit"))->text(); };
    preview.setPrinterGeometry(pdfPrinter(18, 18));
    preview.setPages({{button(0), fullPage(0), {}}});
    QVERIFY2(fit().startsWith(QStringLiteral("Fits: ")), qPrintable(fit()));
    preview.setPages({{button(2), fullPage(2), {}}});
    QCOMPARE(preview.scene().chosen.index(), 6);
    QVERIFY2(fit().startsWith(QStringLiteral("Fits: ")), qPrintable(fit()));
    preview.setPrinterGeometry(pdfPrinter(18, 36));
    QVERIFY2(fit().startsWith(QStringLiteral("Does not fit: ")), qPrintable(fit()));
    preview.setPrinterGeometry(pdfPrinter(18, 18));
    QVERIFY2(fit().startsWith(QStringLiteral("Fits: ")), qPrintable(fit()));
    // A page made for another label is judged against the label chosen.
    preview.setPages({{button(2), fullPage(0), {}}});
    QVERIFY2(fit().startsWith(QStringLiteral("Does not fit: ")), qPrintable(fit()));
}

void PreviewTest::printAsksOnceCloseAndEscapeClose()
{
    QWidget main;
    auto* preview = new Preview(&main);
    QCOMPARE(preview->objectName(), QStringLiteral("Preview"));
    QCOMPARE(preview->windowTitle(), QStringLiteral("Preview"));
    QVERIFY(preview->isWindow());
    preview->setPages({{button(0), fullPage(0), {}}});
    preview->setPrinterGeometry(pdfPrinter(18, 18));
    QSignalSpy print(preview, &Preview::printRequested);
    // A tool window is raised as it is shown, which the offscreen platform
    // cannot do.
    const char* cannotRaise = "This plugin does not support raise()";
    QTest::ignoreMessage(QtWarningMsg, cannotRaise);
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview));

    auto* printButton = preview->findChild<QPushButton*>(QStringLiteral("printButton"));
    QVERIFY(printButton != nullptr);
    QCOMPARE(printButton->text(), QStringLiteral("&Print"));
    QTest::mouseClick(printButton, Qt::LeftButton);
    QCOMPARE(print.count(), 1);
    QVERIFY(preview->isVisible());

    auto* closeButton = preview->findChild<QPushButton*>(QStringLiteral("closeButton"));
    QVERIFY(closeButton != nullptr);
    QCOMPARE(closeButton->text(), QStringLiteral("&Close"));
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QVERIFY(!preview->isVisible());

    QTest::ignoreMessage(QtWarningMsg, cannotRaise);
    preview->show();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    QTest::keyClick(closeButton, Qt::Key_Escape);
    QVERIFY(!preview->isVisible());
    QCOMPARE(print.count(), 1);
}

// With QUILLET_PREVIEW_SHOTS set to a folder, saves the window for a fitting
// and a non-fitting printer there, to be looked at.
void PreviewTest::screenshots()
{
    const QString folder = qEnvironmentVariable("QUILLET_PREVIEW_SHOTS");
    if (folder.isEmpty()) {
        QSKIP("QUILLET_PREVIEW_SHOTS names no folder");
    }
    struct Shot {
        const char* name;
        int position;
        PrinterGeometry geometry;
    };
    const Shot shots[] = {
        {"fits", 8, pdfPrinter(18, 18)},
        {"does-not-fit", 8, pdfPrinter(18, 36)},
        {"a4", 6, pdfPrinter(18, 18, a4)},
        {"used", 0, pdfPrinter(18, 18)},
        {"raw", 0, PrinterGeometry::unknownBecause(Unknown::RawQueue, QStringLiteral("Labels-Raw"))},
        {"out-of-reach", 0, pdfPrinter(0, 18)},
    };
    for (const Shot& shot : shots) {
        Preview preview(nullptr);
        const LabelJob job = fullJob(shot.position);
        preview.setPages({{button(shot.position), labelPage(job), pageNotes(job)}});
        preview.setPrinterGeometry(shot.geometry);
        preview.setUsed(usedButtons({0, 1, 3}));
        preview.resize(preview.sizeHint());
        const QString path = QDir(folder).filePath(QStringLiteral("preview-%1.png").arg(QLatin1String(shot.name)));
        QVERIFY(preview.grab().save(path));
    }
}

QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
