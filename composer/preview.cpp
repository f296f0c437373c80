// SPDX-License-Identifier: GPL-3.0-or-later
#include "composer/preview.h"

#include "composer/readout.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace quillet {

namespace {

// How the drawing is coloured: paper on a grey desk, used labels grey, the
// chosen one framed, characters off their label red on a pale red cell, and
// characters that do not print (cut by the page at the label's edge, or
// where the printer cannot reach) grey.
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
const QColor cutColour(0x8c, 0x8c, 0x8c);

constexpr double labelCornerRadius = 9.0; // points: the die-cut labels' rounded corners
constexpr int viewPadding = 6;            // pixels between the drawing and the widget's edge

// How a read-out line shows its words: the Fit and Printer lines wrap and can
// be selected and copied, the Fit line (the verdict) in bold; a caption is one
// short line.
enum class ReadOut { Caption, Line, Verdict };

// An empty accessible name leaves the label's text as its name.
QLabel* readOut(ReadOut kind, const QString& objectName, const QString& accessibleName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    if (!accessibleName.isEmpty()) {
        label->setAccessibleName(accessibleName);
    }
    // Qt would otherwise guess from the text whether it is rich text. Plain text shows a "<" or
    // "&" in a name as it stands.
    label->setTextFormat(Qt::PlainText);
    if (kind != ReadOut::Caption) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    if (kind == ReadOut::Verdict) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    return label;
}

} // namespace

SheetView::SheetView(const SheetScene& scene, Zoom zoom, QWidget* parent)
    : QWidget(parent)
    , scene_(scene)
    , zoom_(zoom)
    , shown_(shownArea(scene, zoom))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 120);
}

QSize SheetView::sizeHint() const
{
    // The whole sheet about 340 pixels tall; the label as large, square.
    return zoom_ == Zoom::Paper ? QSize(276, 344) : QSize(344, 344);
}

QTransform SheetView::paperToWidget() const
{
    const QRectF& area = shown_;
    const QRectF room = QRectF(rect()).adjusted(viewPadding, viewPadding, -viewPadding, -viewPadding);
    const double scale = std::min(room.width() / area.width(), room.height() / area.height());
    const QPointF origin = room.center() - QPointF(area.width(), area.height()) * scale / 2.0;
    return QTransform::fromTranslate(origin.x(), origin.y()).scale(scale, scale).translate(-area.left(), -area.top());
}

QPointF SheetView::penAt(const PlacedCharacter& placed, const Glyph& shaped, const QTransform& toWidget) const
{
    // Centred in its cell, on its baseline.
    const QRectF cell = toWidget.mapRect(placed.cell);
    return {cell.left() + (cell.width() - shaped.advance) / 2.0, toWidget.map(QPointF(0.0, placed.baseline)).y()};
}

QRectF SheetView::inkOf(const PlacedCharacter& placed, const QTransform& toWidget, const QFontMetricsF& metrics)
{
    const Glyph& shaped = glyph(placed.character, metrics);
    const QRectF cell = toWidget.mapRect(placed.cell);
    if (shaped.run.isEmpty()) {
        // Drawn in another font: its accents and descenders may reach past
        // its cell, never by half a line.
        const double overhang = cell.height() / 2.0 + 2.0;
        return cell.adjusted(-overhang, -overhang, overhang, overhang);
    }
    // The glyph's own box, a character off its label with its cell, and
    // the antialiasing and hinting around them.
    QRectF ink = shaped.box.translated(penAt(placed, shaped, toWidget));
    if (!placed.inside) {
        ink = ink.united(cell);
    }
    return ink.adjusted(-2.0, -2.0, 2.0, 2.0);
}

void SheetView::showChange(const std::optional<QList<PlacedCharacter>>& changed)
{
    const QRectF area = shownArea(scene_, zoom_);
    const bool moved = area != shown_;
    shown_ = area;
    // Before the first paint there is no font to tell where a glyph inks.
    if (!changed || moved || !rawFont_.isValid()) {
        sheetPictureValid_ = false;
        update();
        return;
    }
    // The same part of the paper at the same scale, in the same font: only
    // the characters that changed are drawn again, with those they touch.
    const QTransform toWidget = paperToWidget();
    const QFontMetricsF metrics(glyphFont_, this);
    QRegion region;
    for (const PlacedCharacter& placed : *changed) {
        region += inkOf(placed, toWidget, metrics).toAlignedRect();
    }
    if (!region.isEmpty()) {
        update(region);
    }
}

const SheetView::Glyph& SheetView::glyph(QChar character, const QFontMetricsF& metrics)
{
    const auto known = glyphs_.constFind(character.unicode());
    if (known != glyphs_.cend()) {
        return *known;
    }
    Glyph made;
    made.advance = metrics.horizontalAdvance(QString(character));
    const QList<quint32> indexes = rawFont_.glyphIndexesForString(QString(character));
    if (indexes.size() == 1 && indexes.first() != 0) {
        made.run.setRawFont(rawFont_);
        made.run.setGlyphIndexes(indexes);
        made.run.setPositions({QPointF(0.0, 0.0)});
        made.box = rawFont_.boundingRect(indexes.first());
    }
    return *glyphs_.insert(character.unicode(), made);
}

void SheetView::drawSheet(QPainter& painter, const QTransform& toWidget) const
{
    const SheetLayout& layout = scene_.layout;
    const SheetGeometry& sheet = *scene_.sheet;
    const double scale = toWidget.m11();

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
        const bool used = scene_.used.isUsed(label);
        painter.setPen(QPen(labelEdgeColour, 1.0));
        painter.setBrush(used ? usedColour : paperColour);
        painter.drawRoundedRect(box, radius, radius);
        if (used && label != scene_.chosen) {
            painter.setPen(QPen(usedCrossColour, std::max(1.0, 2.0 * scale)));
            const QRectF inner = box.adjusted(radius, radius, -radius, -radius);
            painter.drawLine(inner.topLeft(), inner.bottomRight());
            painter.drawLine(inner.topRight(), inner.bottomLeft());
        }
    }
    const double chosenRadius = labelCornerRadius * scale;
    painter.setPen(QPen(chosenColour, 3.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(toWidget.mapRect(sheet.labelBox(scene_.chosen)), chosenRadius, chosenRadius);
    for (const AlsoChosen& other : scene_.also) {
        painter.drawRoundedRect(toWidget.mapRect(sheet.labelBox(other.label)), chosenRadius, chosenRadius);
    }
}

void SheetView::paintEvent(QPaintEvent* event)
{
    const QTransform toWidget = paperToWidget();
    const QRect clip = rect().adjusted(viewPadding / 2, viewPadding / 2, -viewPadding / 2, -viewPadding / 2);
    // The desk, the paper and the labels change only with the printer, the
    // labels chosen or used and the widget's size, so they are drawn once
    // into a picture of the widget; a keystroke copies the part it draws
    // again and draws only the characters there.
    const qreal ratio = devicePixelRatioF();
    if (sheetPicture_.deviceIndependentSize() != QSizeF(size()) || !sheetPictureValid_) {
        QImage picture(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        QPainter onPicture(&picture);
        onPicture.setRenderHint(QPainter::Antialiasing);
        onPicture.fillRect(rect(), deskColour);
        onPicture.setClipRect(clip);
        drawSheet(onPicture, toWidget);
        onPicture.end();
        sheetPicture_ = std::move(picture);
        sheetPictureValid_ = true;
    }
    QPainter painter(this);
    const QRectF part(event->rect());
    painter.drawImage(part, sheetPicture_, QRectF(part.topLeft() * ratio, part.size() * ratio));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(clip);
    const SheetLayout& layout = scene_.layout;
    const double scale = toWidget.m11();
    // Only what reaches the part being drawn is drawn; a keystroke draws
    // one line again, not the sheet.
    const QRectF drawn = QRectF(event->rect()).adjusted(-1.0, -1.0, 1.0, 1.0);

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
    if (font != glyphFont_) {
        glyphFont_ = font;
        rawFont_ = QRawFont::fromFont(QFont(font, this));
        glyphs_.clear();
    }
    QColor pen = painter.pen().color();
    painter.setPen(pen);
    const auto draw = [&](const PlacedCharacter& placed, const QColor& colour) {
        const Glyph& shaped = glyph(placed.character, metrics);
        const QPointF at = penAt(placed, shaped, toWidget);
        if (colour != pen) {
            pen = colour;
            painter.setPen(pen);
        }
        if (shaped.run.isEmpty()) {
            painter.drawText(at, QString(placed.character));
        } else {
            painter.drawGlyphRun(at, shaped.run);
        }
    };
    // Each label's text as its own page lays it out, several labels' too.
    QList<const SheetLayout*> layouts{&layout};
    for (const AlsoChosen& other : scene_.also) {
        layouts += &other.layout;
    }
    for (const SheetLayout* each : std::as_const(layouts)) {
        for (const PlacedCharacter& placed : each->characters) {
            if (!showsOnSheet(placed) || !inkOf(placed, toWidget, metrics).intersects(drawn)) {
                continue;
            }
            if (!placed.inside) {
                painter.fillRect(toWidget.mapRect(placed.cell), outsideCellColour);
            }
            draw(placed, !placed.inReach ? cutColour : placed.inside ? textColour : outsideColour);
        }
        // What the page cut at the label's edge, where it would have been.
        for (const PlacedCharacter& placed : each->cut) {
            if (showsOnSheet(placed) && inkOf(placed, toWidget, metrics).intersects(drawn)) {
                draw(placed, cutColour);
            }
        }
    }
}

// Closing a tool window only hides it, so the same Preview, with its pages and scene, can be shown
// again. The widgets are built first, because showScene() at the end writes to them.
Preview::Preview(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QStringLiteral("Preview"));

    sheetView_ = new SheetView(scene_, Zoom::Paper, this);
    sheetView_->setObjectName(QStringLiteral("sheetView"));
    sheetView_->setAccessibleName(QStringLiteral("Sheet"));
    labelView_ = new SheetView(scene_, Zoom::Label, this);
    labelView_->setObjectName(QStringLiteral("labelView"));
    labelView_->setAccessibleName(QStringLiteral("Label"));

    QLabel* sheetCaption = readOut(ReadOut::Caption, QStringLiteral("sheetCaption"), {}, this);
    sheetCaption->setText(QStringLiteral("The sheet"));
    labelCaption_ = readOut(ReadOut::Caption, QStringLiteral("labelCaption"), {}, this);
    fitText_ = readOut(ReadOut::Verdict, QStringLiteral("fitText"), QStringLiteral("Fit"), this);
    printerText_ = readOut(ReadOut::Line, QStringLiteral("printerText"), QStringLiteral("Printer"), this);

    printButton_ = new QPushButton(QStringLiteral("&Print"), this);
    printButton_->setObjectName(QStringLiteral("printButton"));
    closeButton_ = new QPushButton(QStringLiteral("&Close"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));

    auto* sheetColumn = new QVBoxLayout;
    sheetColumn->addWidget(sheetCaption);
    sheetColumn->addWidget(sheetView_, 1);
    auto* labelColumn = new QVBoxLayout;
    labelColumn->addWidget(labelCaption_);
    labelColumn->addWidget(labelView_, 1);
    auto* views = new QHBoxLayout;
    // Stretch shares, not pixels: of 620 pixels to divide, the sheet gets 276 and the label 344,
    // and a wider window keeps that ratio.
    views->addLayout(sheetColumn, 276);
    views->addLayout(labelColumn, 344);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(printButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(views, 1);
    layout->addWidget(fitText_);
    layout->addWidget(printerText_);
    layout->addLayout(buttons);

    connect(printButton_, &QPushButton::clicked, this, &Preview::printRequested);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // A plain QWidget does not close on Esc as a dialog does, so the shortcut supplies it.
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);

    // No pages and no geometry yet. Update is needed here, since Keep would leave the Printer line
    // blank until the first geometry comes.
    showScene(sheetScene(pages_, std::nullopt, scene_.used), PrinterLine::Update);
}

void Preview::setPage(const QStringList& page, Label label, const PageNotes& notes)
{
    // Goes through the list form with one element, so any labels set before are replaced, not
    // added to.
    setPages({{label, page, notes}});
}

void Preview::setPages(const QList<ChosenPage>& pages)
{
    pages_ = pages;
    showScene(sheetScene(pages_, scene_.printer, scene_.used), PrinterLine::Keep);
}

void Preview::setPrinterGeometry(const PrinterGeometry& geometry)
{
    showScene(sheetScene(pages_, geometry, scene_.used), PrinterLine::Update);
}

void Preview::setUsed(const SheetState& used)
{
    // Which labels are used changes the drawing, not where the text lands;
    // the main window gives them with every keystroke, mostly unchanged.
    if (used == scene_.used) {
        return;
    }
    // Works on a copy: showScene() compares the old scene with the new one, and a change made in
    // scene_ itself would leave nothing to tell apart.
    SheetScene scene = scene_;
    scene.used = used;
    showScene(std::move(scene), PrinterLine::Keep);
}

void Preview::showScene(SheetScene scene, PrinterLine printerLine)
{
    const SheetScene before = std::exchange(scene_, std::move(scene));
    showReadOut(fitText_, fitText(scene_));
    if (printerLine == PrinterLine::Update) {
        showReadOut(printerText_, printerText(scene_));
    }
    labelCaption_->setText(labelCaption(scene_));
    sheetView_->setAccessibleDescription(sceneDescription(scene_, Zoom::Paper));
    labelView_->setAccessibleDescription(sceneDescription(scene_, Zoom::Label));
    const std::optional<QList<PlacedCharacter>> changed = changedCharacters(before, scene_);
    sheetView_->showChange(changed);
    labelView_->showChange(changed);
}

} // namespace quillet
