#include "composer/preview.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace quillet {

namespace {

// How the drawing is coloured: paper on a grey desk, used labels grey, the
// chosen one framed, characters off their label red on a pale red cell.
const QColor deskColour(0xd4, 0xd7, 0xdb);
const QColor paperColour(Qt::white);
const QColor paperEdgeColour(0x80, 0x84, 0x8a);
const QColor labelEdgeColour(0x9a, 0x9e, 0xa4);
const QColor usedColour(0xcc, 0xcc, 0xcc);
const QColor usedCrossColour(0xa6, 0xa6, 0xa6);
const QColor chosenColour(0x1c, 0x6c, 0xd6);
const QColor marginColour(0x7f, 0xb0, 0xe8);
const QColor textColour(Qt::black);
const QColor outsideColour(0xd0, 0x10, 0x10);
const QColor outsideCellColour(0xff, 0xd8, 0xd8);

constexpr double labelCornerRadius = 9.0; // points: the die-cut labels' rounded corners
constexpr double zoomMargin = 18.0;       // points shown around the enlarged label
constexpr int viewPadding = 6;            // pixels between the drawing and the widget's edge

bool isBlank(QChar character) { return character == QLatin1Char(' '); }

} // namespace

SheetView::SheetView(Zoom zoomed, QWidget* parent)
    : QWidget(parent)
    , zoom(zoomed)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 120);
}

void SheetView::setScene(const SheetScene* shown)
{
    scene = shown;
    update();
}

QSize SheetView::sizeHint() const
{
    // The whole sheet about 340 pixels tall; the label as large, square.
    return zoom == Zoom::Paper ? QSize(276, 344) : QSize(344, 344);
}

QRectF SheetView::shownArea() const
{
    if (scene == nullptr) {
        return QRectF(QPointF(0, 0), diskSheetLetter.paper);
    }
    const SheetLayout& layout = scene->layout;
    const QRectF sheetPaper(QPointF(0, 0), scene->sheet->paper);
    if (zoom == Zoom::Paper) {
        return layout.paper.united(sheetPaper);
    }
    // The label and what spills from it, as far as the labels beside it.
    const QRectF label = scene->sheet->labelBox(scene->chosen);
    const QRectF reach = label.adjusted(-label.width(), -label.height(), label.width(), label.height());
    QRectF area = label.adjusted(-zoomMargin, -zoomMargin, zoomMargin, zoomMargin);
    for (const PlacedCharacter& placed : layout.characters) {
        if (placed.page == 0 && !isBlank(placed.character) && !placed.inside) {
            area = area.united(placed.cell.intersected(reach));
        }
    }
    return area;
}

QTransform SheetView::paperToWidget() const
{
    const QRectF area = shownArea();
    const QRectF room = QRectF(rect()).adjusted(viewPadding, viewPadding, -viewPadding, -viewPadding);
    const double scale = std::min(room.width() / area.width(), room.height() / area.height());
    const QPointF origin = room.center() - QPointF(area.width(), area.height()) * scale / 2.0;
    return QTransform::fromTranslate(origin.x(), origin.y()).scale(scale, scale).translate(-area.left(), -area.top());
}

void SheetView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), deskColour);
    if (scene == nullptr) {
        return;
    }
    const SheetLayout& layout = scene->layout;
    const SheetGeometry& sheet = *scene->sheet;
    const QTransform toWidget = paperToWidget();
    const double scale = toWidget.m11();
    painter.setClipRect(rect().adjusted(viewPadding / 2, viewPadding / 2, -viewPadding / 2, -viewPadding / 2));

    // The paper the printer feeds, and the sheet on it when that is another
    // size: the sheet lies against the paper's top-left corner.
    const QRectF paper = toWidget.mapRect(layout.paper);
    painter.setPen(QPen(paperEdgeColour, 1.0));
    painter.setBrush(paperColour);
    painter.drawRect(paper);
    if (layout.fit.otherPaper) {
        painter.setPen(QPen(paperEdgeColour, 1.0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(toWidget.mapRect(QRectF(QPointF(0, 0), sheet.paper)));
    }

    // The nine labels: used ones grey, and crossed unless chosen (the text
    // goes there); the chosen one framed.
    for (const Label label : Label::all()) {
        const QRectF box = toWidget.mapRect(sheet.labelBox(label));
        const double radius = labelCornerRadius * scale;
        const bool used = scene->used.isUsed(label);
        painter.setPen(QPen(labelEdgeColour, 1.0));
        painter.setBrush(used ? usedColour : paperColour);
        painter.drawRoundedRect(box, radius, radius);
        if (used && label != scene->chosen) {
            painter.setPen(QPen(usedCrossColour, std::max(1.0, 2.0 * scale)));
            const QRectF inner = box.adjusted(radius, radius, -radius, -radius);
            painter.drawLine(inner.topLeft(), inner.bottomRight());
            painter.drawLine(inner.topRight(), inner.bottomLeft());
        }
    }
    const QRectF chosen = toWidget.mapRect(sheet.labelBox(scene->chosen));
    const double chosenRadius = labelCornerRadius * scale;
    painter.setPen(QPen(chosenColour, 3.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(chosen, chosenRadius, chosenRadius);

    // The characters on the sheet, each in its cell, in one font at the
    // filter's 17/18 of the line height. A character of a later page prints on
    // another sheet and is not drawn here (the Fit line says so).
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    const auto firstCell = std::find_if(layout.characters.cbegin(), layout.characters.cend(),
                                        [](const PlacedCharacter& placed) { return placed.page == 0; });
    if (firstCell == layout.characters.cend()) {
        return;
    }
    const double fontPixels = firstCell->cell.height() * scale * fontSizePerLine;
    font.setPointSizeF(std::max(0.5, fontPixels * 72.0 / logicalDpiY()));
    painter.setFont(font);
    const QFontMetricsF metrics(font, this);
    for (const PlacedCharacter& placed : layout.characters) {
        if (placed.page != 0 || isBlank(placed.character)) {
            continue;
        }
        const QRectF cell = toWidget.mapRect(placed.cell);
        if (!placed.inside) {
            painter.fillRect(cell, outsideCellColour);
        }
        const QString text(placed.character);
        const double x = cell.left() + (cell.width() - metrics.horizontalAdvance(text)) / 2.0;
        const double baseline = toWidget.map(QPointF(0.0, placed.baseline)).y();
        painter.setPen(placed.inside ? textColour : outsideColour);
        painter.drawText(QPointF(x, baseline), text);
    }
}

Preview::Preview(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QStringLiteral("Preview"));

    sheetView = new SheetView(SheetView::Zoom::Paper, this);
    sheetView->setObjectName(QStringLiteral("sheetView"));
    sheetView->setAccessibleName(QStringLiteral("Sheet"));
    labelView = new SheetView(SheetView::Zoom::Label, this);
    labelView->setObjectName(QStringLiteral("labelView"));
    labelView->setAccessibleName(QStringLiteral("Label"));
    sheetView->setScene(&current);
    labelView->setScene(&current);

    auto* sheetCaption = new QLabel(QStringLiteral("The sheet"), this);
    sheetCaption->setTextFormat(Qt::PlainText);
    labelCaption = new QLabel(this);
    labelCaption->setTextFormat(Qt::PlainText);
    fitText = new QLabel(this);
    fitText->setObjectName(QStringLiteral("lblPreviewFit"));
    fitText->setAccessibleName(QStringLiteral("Fit"));
    fitText->setTextFormat(Qt::PlainText);
    fitText->setWordWrap(true);
    fitText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = fitText->font();
    bold.setBold(true);
    fitText->setFont(bold);
    printerText = new QLabel(this);
    printerText->setObjectName(QStringLiteral("lblPreviewPrinter"));
    printerText->setAccessibleName(QStringLiteral("Printer"));
    printerText->setTextFormat(Qt::PlainText);
    printerText->setWordWrap(true);
    printerText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    printButton = new QPushButton(QStringLiteral("&Print"), this);
    printButton->setObjectName(QStringLiteral("cmdPreviewPrint"));
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("cmdPreviewClose"));

    auto* sheetColumn = new QVBoxLayout;
    sheetColumn->addWidget(sheetCaption);
    sheetColumn->addWidget(sheetView, 1);
    auto* labelColumn = new QVBoxLayout;
    labelColumn->addWidget(labelCaption);
    labelColumn->addWidget(labelView, 1);
    auto* views = new QHBoxLayout;
    views->addLayout(sheetColumn, 276);
    views->addLayout(labelColumn, 344);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(views, 1);
    layout->addWidget(fitText);
    layout->addWidget(printerText);
    layout->addLayout(buttons);

    connect(printButton, &QPushButton::clicked, this, &Preview::printRequested);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);

    redraw();
}

void Preview::setPage(const QStringList& lines, Label label)
{
    page = lines;
    current.chosen = label;
    redraw();
}

void Preview::setPrinterGeometry(const PrinterGeometry& printer)
{
    geometry = printer;
    redraw();
}

void Preview::setUsed(const SheetState& used)
{
    // Which labels are used changes the drawing, not where the text lands.
    current.used = used;
    showUsed();
}

void Preview::redraw()
{
    // One layout for everything shown, so the drawing and the words agree.
    const PrinterGeometry shown = geometry.value_or(PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering));
    current.layout = layOutOnSheet(page, shown, current.chosen, *current.sheet);
    if (geometry) {
        fitText->setText(fitSentence(current.layout.fit, shown, *current.sheet));
        printerText->setText(quillet::printerLine(shown));
    } else {
        fitText->setText(QStringLiteral("Cannot tell: waiting for the print server to answer."));
        printerText->setText(QStringLiteral("Asking the print server…"));
    }
    showUsed();
}

void Preview::showUsed()
{
    const bool used = current.used.isUsed(current.chosen);
    labelCaption->setText(current.chosen.spokenName()
                          + (used ? QStringLiteral(" label (used), enlarged") : QStringLiteral(" label, enlarged")));
    sheetView->update();
    labelView->update();
}

} // namespace quillet
