// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ink of each character the text filter prints, as measured on the
// filter's own output: sheet/glyphink.py prints pages of characters through
// a private print server, rasterises the PDFs at 1200 dpi and writes the
// boxes of ink it finds into glyphink.cpp (its opening says what was
// measured). The filter sets every character in one font (DejaVu Sans Mono
// on Debian 12, whatever fontconfig calls "monospace") stretched to one cell,
// so a box kept relative to the cell across and to the font size up and down
// holds at every pitch. A character the table lacks (Hebrew, which the filter
// sets right to left; Chinese, in two cells; anything not measured) has no
// ink here.

#include <QChar>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace quillet {

// In thousandths: `left` and `right` of the cell's width from its left edge,
// `top` and `bottom` of the font size above the baseline (below it when
// negative), each rounded away from the ink. All four 0: the character
// prints nothing (a no-break space).
struct GlyphInk {
    char16_t character;
    std::int16_t left;
    std::int16_t right;
    std::int16_t top;
    std::int16_t bottom;

    bool printsNothing() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
};

// Every character measured, in the order of their code.
std::span<const GlyphInk> measuredGlyphInk();

// The ink measured for `character`; none when it was not measured.
inline std::optional<GlyphInk> glyphInk(QChar character)
{
    const std::span<const GlyphInk> measured = measuredGlyphInk();
    const auto found = std::lower_bound(measured.begin(), measured.end(), character.unicode(),
                                        [](const GlyphInk& ink, char16_t code) { return ink.character < code; });
    if (found == measured.end() || found->character != character.unicode()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace quillet
