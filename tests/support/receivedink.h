// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a printer received, seen as the ink it puts on paper: each page a grey
// image, white 255, with how many pixels make a point. A PDF is rasterised
// with pdftoppm; PWG raster, which a printer that takes no PDF receives, is
// decoded (pwgraster.h) at the resolution it was sent in. Then where the ink
// lies is found in points from the page's top-left corner, as the sheet model
// places labels.

#include "tests/support/pwgraster.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace quillet::testing {

// The pages of `file`, a PDF or PWG raster, as ink: a PDF rasterised at
// `pdfDpi` (by default 4 pixels a point, each edge found to a quarter of a
// point), raster as it was sent.
RasterPages receivedPages(const QString& file, int pdfDpi = 288);

// The page's size in points.
QSizeF pageSize(const RasterPage& page);

// The smallest box holding every pixel darker than half-way to black, in
// points; of those inside `area` (points) only, when one is given. Empty
// when there are none.
QRectF inkBox(const RasterPage& page, const QRectF& area = {});

// Where the strokes of a "+" inside `area` (points) cross: across, the
// ink-weighted middle of the columns that hold at least half the most ink;
// down, the same of the rows. None when the area holds no ink.
std::optional<QPointF> crossIn(const RasterPage& page, const QRectF& area);

} // namespace quillet::testing
