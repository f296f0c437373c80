#pragma once

// The nine labels of the sheet, in the order of the window's position buttons:
// button i stands in column i / 3 and row i % 3 of the little sheet, so 0 to 2
// are the left column from top to bottom, 3 to 5 the centre column and 6 to 8
// the right one. Everything that names or places a label (the page's offsets,
// the print question, the names a screen reader speaks) is read from here.

#include <QString>
#include <QStringView>
#include <array>

namespace quillet {

struct LabelPosition {
    int column;                 // colpos: cells from the page's left edge to the label's first cell
    int line;                   // linepos: blank lines above the label
    QStringView questionName;   // as the print question names it
    QStringView accessibleName; // as a screen reader speaks the button that chooses it
};

// Labels are 25 cells wide; the columns start 27 and 28 cells apart, the rows
// 18 lines apart.
inline constexpr std::array<LabelPosition, 9> labelPositions{{
    {0, 3, u"TOP LEFT", u"Top left"},
    {0, 21, u"MIDDLE LEFT", u"Middle left"},
    {0, 39, u"BOTTOM LEFT", u"Bottom left"},
    {27, 3, u"TOP CENTER", u"Top centre"},
    {27, 21, u"MIDDLE CENTER", u"Middle centre"},
    {27, 39, u"BOTTOM CENTER", u"Bottom centre"},
    {55, 3, u"TOP RIGHT", u"Top right"},
    {55, 21, u"MIDDLE RIGHT", u"Middle right"},
    {55, 39, u"BOTTOM RIGHT", u"Bottom right"},
}};

inline constexpr int labelCount = static_cast<int>(labelPositions.size());

// The index of the label at these offsets, or -1 when they name none.
constexpr int labelIndex(int column, int line)
{
    for (int i = 0; i < labelCount; ++i) {
        const LabelPosition& position = labelPositions.at(static_cast<std::size_t>(i));
        if (position.column == column && position.line == line) {
            return i;
        }
    }
    return -1;
}

// The name of the label at these offsets as the print question gives it:
// "TOP LEFT", "MIDDLE CENTER", "BOTTOM RIGHT" ... Empty for offsets that name
// no label.
QString labelName(int column, int line);

} // namespace quillet
