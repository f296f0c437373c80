// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The nine labels of the sheet, counted one way: in reading order, 0 the top
// left, 1 the top centre, 2 the top right, 3 the middle left ... 8 the bottom
// right. A Label knows everything else about itself: its row and column on
// the sheet, the position button that chooses it (the form's buttons count
// down each column: button 0 is the top left, 1 the middle left, 2 the bottom
// left, 3 the top centre ...), where its text starts on the page (colpos and
// linepos) and its names. Everything that names or places a label reads it
// from here.

#include "printing/labelpage.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace quillet {

class Label {
public:
    static constexpr int count = 9;

    // The top left label.
    constexpr Label() = default;

    // The label `index` in reading order; none outside 0 to 8.
    static constexpr std::optional<Label> fromIndex(int index)
    {
        return index >= 0 && index < count ? std::optional(Label(index)) : std::nullopt;
    }
    // The label that position button `button` chooses; none outside 0 to 8.
    static constexpr std::optional<Label> ofButton(int button)
    {
        return button >= 0 && button < count ? std::optional(Label(button % 3 * 3 + button / 3)) : std::nullopt;
    }
    // The label whose text starts at cell `column` of line `line` of the page;
    // none for offsets that name no label.
    static constexpr std::optional<Label> atPage(int column, int line)
    {
        for (const Label label : all()) {
            if (label.pageColumn() == column && label.pageLine() == line) {
                return label;
            }
        }
        return std::nullopt;
    }
    // All nine, in reading order.
    static constexpr std::array<Label, count> all()
    {
        return {Label(0), Label(1), Label(2), Label(3), Label(4), Label(5), Label(6), Label(7), Label(8)};
    }

    constexpr int index() const { return index_; }
    constexpr int row() const { return index_ / 3; }    // 0 top, 1 middle, 2 bottom
    constexpr int column() const { return index_ % 3; } // 0 left, 1 centre, 2 right
    constexpr int button() const { return column() * 3 + row(); }

    // colpos: cells from the page's left edge to the label's first cell.
    constexpr int pageColumn() const { return place().pageColumn; }
    // linepos: blank lines above the label.
    constexpr int pageLine() const { return place().pageLine; }
    // Both, as a job's column and line give where its text starts.
    constexpr LabelPlace pagePlace() const { return {pageColumn(), pageLine()}; }
    // As the print question names it: "TOP LEFT", "MIDDLE CENTER" ...
    QString questionName() const { return place().questionName.toString(); }
    // As a screen reader speaks it: "Top left", "Middle centre" ...
    QString spokenName() const { return place().spokenName.toString(); }

    friend constexpr bool operator==(Label, Label) = default;

private:
    explicit constexpr Label(int index)
        : index_(index)
    {
    }

    struct Place {
        int pageColumn;
        int pageLine;
        QStringView questionName;
        QStringView spokenName;
    };
    // Labels are 25 cells wide; the columns start 27 and 28 cells apart, the
    // rows 18 lines apart.
    static constexpr std::array<Place, count> places{{
        {0, 3, u"TOP LEFT", u"Top left"},
        {27, 3, u"TOP CENTER", u"Top centre"},
        {55, 3, u"TOP RIGHT", u"Top right"},
        {0, 21, u"MIDDLE LEFT", u"Middle left"},
        {27, 21, u"MIDDLE CENTER", u"Middle centre"},
        {55, 21, u"MIDDLE RIGHT", u"Middle right"},
        {0, 39, u"BOTTOM LEFT", u"Bottom left"},
        {27, 39, u"BOTTOM CENTER", u"Bottom centre"},
        {55, 39, u"BOTTOM RIGHT", u"Bottom right"},
    }};
    constexpr const Place& place() const { return places.at(static_cast<std::size_t>(index_)); }

    int index_ = 0;
};

} // namespace quillet
