// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sheet of labels as the paper it is cut from: where each label lies, in
// points (1/72 in) from the paper's top-left corner. Kept as data, so a sheet
// of another size or layout is one more constant.

#include "sheet/labels.h"

#include <QRectF>
#include <QSizeF>
#include <array>

namespace quillet {

struct SheetGeometry {
    const char* paperName; // as the paper is known to the user: "Letter"
    QSizeF paper;
    QSizeF label;
    std::array<double, 3> columnLefts; // labels touch: no gap between columns or rows
    std::array<double, 3> rowTops;

    constexpr QRectF labelBox(Label at) const
    {
        return {QPointF(columnLefts.at(static_cast<std::size_t>(at.column())),
                        rowTops.at(static_cast<std::size_t>(at.row()))),
                label};
    }
};

// Nine 2.75 in labels, 3 x 3, on US Letter: columns 0.125, 2.875 and 5.625 in
// from the left edge, rows 0.5, 3.5 and 6.5 in from the top.
inline constexpr SheetGeometry diskSheetLetter{
    "Letter", {612.0, 792.0}, {198.0, 198.0}, {9.0, 207.0, 405.0}, {36.0, 252.0, 468.0}};

} // namespace quillet
