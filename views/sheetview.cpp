// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/sheetview.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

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

// Glyphs drawn one after another in one colour go in one run: the same
// pixels as drawing each on its own, in one call.
class GlyphBatch {
public:
    GlyphBatch(QPainter& painter, const QRawFont& font)
        : painter_(painter)
        , font_(font)
    {
    }

    void add(quint32 index, QPointF at, const QColor& colour)
    {
        if (colour != colour_) {
            flush();
            colour_ = colour;
        }
        indexes_ += index;
        positions_ += at;
    }

    // Draws what was added; before anything else is drawn over it.
    void flush()
    {
        if (indexes_.isEmpty()) {
            return;
        }
        QGlyphRun run;
        run.setRawFont(font_);
        run.setGlyphIndexes(indexes_);
        run.setPositions(positions_);
        painter_.setPen(colour_);
        painter_.drawGlyphRun(QPointF(0.0, 0.0), run);
        indexes_.clear();
        positions_.clear();
    }

private:
    QPainter& painter_;
    const QRawFont& font_;
    QColor colour_;
    QList<quint32> indexes_;
    QList<QPointF> positions_;
};

} // namespace

SheetView::SheetView(const SheetScene& scene, Zoom zoom, QWidget* parent)
    : QWidget(parent)
    , scene_(scene)
    , zoom_(zoom)
    , shown_(shownArea(scene, zoom))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 120);
    // Every paint covers what it draws with the picture of the desk, so the
    // window's background under it is not drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize SheetView::sizeHint() const
{
    // The whole sheet about 340 pixels tall; the label as large, square.
    return zoom_ == Zoom::Paper ? QSize(276, 344) : QSize(344, 344);
}

QTransform SheetView::paperToWidget() const
{
    const QRectF room = QRectF(rect()).adjusted(viewPadding, viewPadding, -viewPadding, -viewPadding);
    const double scale = std::min(room.width() / shown_.width(), room.height() / shown_.height());
    const QPointF origin = room.center() - QPointF(shown_.width(), shown_.height()) * scale / 2.0;
    return QTransform::fromTranslate(origin.x(), origin.y())
        .scale(scale, scale)
        .translate(-shown_.left(), -shown_.top());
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
    if (shaped.index == 0) {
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
    // A line's characters come together, as it was and as it is: one
    // rectangle a line keeps the region small.
    QRegion region;
    QRectF lineInk;
    for (qsizetype i = 0; i < changed->size(); ++i) {
        const PlacedCharacter& placed = changed->at(i);
        lineInk = lineInk.united(inkOf(placed, toWidget, metrics));
        if (i + 1 == changed->size() || changed->at(i + 1).line != placed.line) {
            region += lineInk.toAlignedRect();
            lineInk = QRectF();
        }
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
        made.index = indexes.first();
        made.box = rawFont_.boundingRect(made.index);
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
    // labels chosen or used and the widget's size and pixel ratio, so they are drawn once
    // into a picture of the widget; a keystroke copies the part it draws
    // again and draws only the characters there.
    const qreal ratio = devicePixelRatioF();
    if (!sheetPictureValid_ || sheetPicture_.devicePixelRatio() != ratio
        || sheetPicture_.deviceIndependentSize() != QSizeF(size())) {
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
    GlyphBatch batch(painter, rawFont_);
    const auto draw = [&](const PlacedCharacter& placed, const QColor& colour) {
        const Glyph& shaped = glyph(placed.character, metrics);
        const QPointF at = penAt(placed, shaped, toWidget);
        if (shaped.index != 0) {
            batch.add(shaped.index, at, colour);
            return;
        }
        batch.flush();
        painter.setPen(colour);
        painter.drawText(at, QString(placed.character));
    };
    // On the paper, what lies near the part drawn: a character farther off
    // cannot ink it, and is passed over without asking its glyph.
    const double reach = firstCell->cell.height() + 4.0 / scale;
    const QRectF nearby = toWidget.inverted().mapRect(drawn).adjusted(-reach, -reach, reach, reach);
    // Most of the sheet's lines lie above or below a keystroke's part: told
    // apart by their height alone.
    const auto inks = [&](const PlacedCharacter& placed) {
        return placed.cell.bottom() >= nearby.top() && placed.cell.top() <= nearby.bottom() && showsOnSheet(placed)
               && placed.cell.intersects(nearby) && inkOf(placed, toWidget, metrics).intersects(drawn);
    };
    // Each label's text as its own page lays it out, several labels' too.
    QList<const SheetLayout*> layouts{&layout};
    for (const AlsoChosen& other : scene_.also) {
        layouts += &other.layout;
    }
    for (const SheetLayout* each : std::as_const(layouts)) {
        for (const PlacedCharacter& placed : each->characters) {
            if (!inks(placed)) {
                continue;
            }
            if (!placed.inside) {
                batch.flush();
                painter.fillRect(toWidget.mapRect(placed.cell), outsideCellColour);
            }
            draw(placed, !placed.inReach ? cutColour : placed.inside ? textColour : outsideColour);
        }
        // What the page cut at the label's edge, where it would have been.
        for (const PlacedCharacter& placed : each->cut) {
            if (inks(placed)) {
                draw(placed, cutColour);
            }
        }
    }
    batch.flush();
}

} // namespace quillet
