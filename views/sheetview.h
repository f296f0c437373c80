// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Preview's drawing of its scene (sheet/sheetscene.h), one widget for
// each zoom. What it draws is the scene as it is at each paint; when the
// scene changes it is told what changed of it (changedCharacters()) and draws
// again only the pixels those characters ink, over a picture of the paper
// and its labels kept from the last full drawing:
//   scene + Zoom -> shownArea() -> paperToWidget()
//   changedCharacters() -> showChange() -> the region to draw again
//   paint: the picture of the paper, then the characters that ink the region

#include "sheet/sheetscene.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QWidget>
#include <optional>

class QFontMetricsF;
class QPainter;

namespace quillet {

// Draws a SheetScene scaled to fit the widget: the part of the paper that
// shownArea() gives for its zoom.
class SheetView final : public QWidget {
    Q_OBJECT
public:
    // `scene` outlives the view; the view draws it as it is at each paint.
    SheetView(const SheetScene& scene, Zoom zoom, QWidget* parent);

    // Where a point of the paper (in points from its top-left corner) is drawn,
    // in the widget's own pixels.
    QTransform paperToWidget() const;

    QSize sizeHint() const override;

    // The scene has changed, `changed` of it as changedCharacters() tells:
    // draws again what changed, or all of it when the view shows another
    // part of the paper now.
    void showChange(const std::optional<QList<PlacedCharacter>>& changed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One character of the drawing's font, shaped once: a keystroke redraws
    // a line of them, and shaping each anew is most of a paint.
    struct Glyph {
        quint32 index = 0; // in rawFont_; 0: the font lacks it, and it is drawn as text
        double advance = 0.0;
        QRectF box; // what it inks, from where the pen is put
    };
    const Glyph& glyph(QChar character, const QFontMetricsF& metrics);
    // The paper and the labels on it, everything but the characters.
    void drawSheet(QPainter& painter, const QTransform& toWidget) const;
    QPointF penAt(const PlacedCharacter& placed, const Glyph& shaped, const QTransform& toWidget) const;
    // The widget's pixels drawing `placed` may change.
    QRectF inkOf(const PlacedCharacter& placed, const QTransform& toWidget, const QFontMetricsF& metrics);

    const SheetScene& scene_;
    Zoom zoom_;
    QRectF shown_; // shownArea() of the scene as last shown
    QFont glyphFont_;
    QRawFont rawFont_;
    QHash<char16_t, Glyph> glyphs_; // of glyphFont_
    QImage sheetPicture_;           // drawSheet() on the desk, the widget's size
    bool sheetPictureValid_ = false;
};

} // namespace quillet
