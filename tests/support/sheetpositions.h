// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The nine labels as the tests expect them, written out here and not taken
// from the program's own table, so a change there shows. Index i is the
// position button Optlabel(i): column i / 3, row i % 3 of the sheet.

#include <array>

namespace quillet::testing {

struct ExpectedPosition {
    int column;           // cells before the label's first
    int line;             // blank lines above the label
    const char* question; // as the print question names it
    const char* spoken;   // the button's accessible name
};

inline constexpr std::array<ExpectedPosition, 9> expectedPositions{{
    {0, 3, "TOP LEFT", "Top left"},
    {0, 21, "MIDDLE LEFT", "Middle left"},
    {0, 39, "BOTTOM LEFT", "Bottom left"},
    {27, 3, "TOP CENTER", "Top centre"},
    {27, 21, "MIDDLE CENTER", "Middle centre"},
    {27, 39, "BOTTOM CENTER", "Bottom centre"},
    {55, 3, "TOP RIGHT", "Top right"},
    {55, 21, "MIDDLE RIGHT", "Middle right"},
    {55, 39, "BOTTOM RIGHT", "Bottom right"},
}};

inline const ExpectedPosition& expectedPosition(int index)
{
    return expectedPositions.at(static_cast<std::size_t>(index));
}

} // namespace quillet::testing
