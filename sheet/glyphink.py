#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the ink of every glyph the standard text filter prints and writes
sheet/glyphink.cpp, the table the sheet's layout judges a label on.

Usage: sheet/glyphink.py [OUTPUT]    (default: sheet/glyphink.cpp beside it)

It prints pages of characters through a private print server of its own
(scripts/private-printer.sh, whose queue turns text into PDF with the text
filter), each character alone in a room of four cells by three lines, at two
pitches (5 cpi at 3 lpi, and 10 cpi at 6 lpi) with every margin at 18 pt.
Each PDF page is rasterised with pdftoppm at 1200 dpi in grey, and a
character's ink is every pixel of its room that is not white, each pixel
counted whole and one more pixel around them all, since the antialiasing
leaves a pixel white that the ink only grazes: the box is at most two pixels
larger than the ink on each side, never smaller. The box is kept relative to the character's cell across (in
cell widths from its left edge: the filter stretches each glyph to one cell)
and to its baseline up and down (in font sizes above it: the filter sets the
font at 17/18 of the line height, the baseline 0.843 of the line height below
the cell's top), each rounded outwards to a thousandth, and the two pitches'
boxes are joined, so the table holds at every pitch. A character whose ink
reaches its room's edge is left out (the layout then judges it on its glyph's
whole box). Nothing here reads the font file: only what the filter printed.

Needs cupsd, cups-filters' texttopdf, cups-client and poppler-utils
(pdftoppm); clang-format, when installed, formats the file written.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)
QUEUE = "Quillet-PDF"  # scripts/private-printer.sh's queue
INNER = "QUILLET_GLYPH_INK_FOLDER"

# What a label's page can hold that people type: Latin, Greek and Cyrillic
# (the filter's first font range, U+0000 to U+04FF), punctuation, currency,
# letterlike symbols, arrows, mathematical operators, box drawing and
# geometric shapes. The filter prints each of these in its one monospaced
# font, one cell a character; a character it has no glyph for prints the
# font's empty box, measured like any other.
RANGES = [(0x0021, 0x04FF), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2100, 0x214F), (0x2190, 0x21FF),
          (0x2200, 0x22FF), (0x2500, 0x257F), (0x25A0, 0x25FF)]

MARGIN = 18  # points, every side
PAPER = (612, 792)  # the queue's Letter
DPI = 1200
ROOM_CELLS = 4  # a character every fourth cell, its ink looked for 1.5 cells either side
ROOM_LINES = 3  # on every third line, its ink looked for a line above and below
FONT_PER_LINE = 17 / 18
BASELINE_PER_LINE = 0.843
PITCHES = [(5, 3), (10, 6)]


def die(message):
    sys.stderr.write(f"{os.path.basename(__file__)}: {message}\n")
    sys.exit(1)


def characters():
    """Every character measured: none that the label page replaces by "?"
    (controls, format characters, line and paragraph separators), no space."""
    chosen = []
    for first, last in RANGES:
        for code in range(first, last + 1):
            if unicodedata.category(chr(code)) not in ("Cc", "Cf", "Zl", "Zp", "Cs"):
                chosen.append(code)
    return chosen


class Grid:
    """Where the filter sets the characters of one pitch, and where each of
    them is put on the pages sent."""

    def __init__(self, cpi, lpi):
        self.cpi, self.lpi = cpi, lpi
        self.width = 72 / cpi
        self.height = 72 / lpi
        columns = int((PAPER[0] - 2 * MARGIN) / self.width)
        self.lines = int((PAPER[1] - 2 * MARGIN) / self.height)
        self.columns = list(range(2, columns - 2, ROOM_CELLS))
        self.rows = list(range(1, self.lines - 1, ROOM_LINES))

    def per_page(self):
        return len(self.columns) * len(self.rows)

    def place(self, index):
        """The page, line and column of the index-th character."""
        page, at = divmod(index, self.per_page())
        row, column = divmod(at, len(self.columns))
        return page, self.rows[row], self.columns[column]

    def text(self, codes):
        pages = []
        for first in range(0, len(codes), self.per_page()):
            lines = [[" "] * (self.columns[-1] + 1) for _ in range(self.lines)]
            for i, code in enumerate(codes[first:first + self.per_page()]):
                _, line, column = self.place(i)
                lines[line][column] = chr(code)
            pages.append("\n".join("".join(line).rstrip() for line in lines) + "\n")
        return "".join(pages)


def print_pdf(text, grid, folder):
    """The PDF the filter makes of `text` at the grid's pitch."""
    path = os.path.join(folder, f"page-{grid.cpi}-{grid.lpi}.txt")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    options = [f"cpi={grid.cpi}", f"lpi={grid.lpi}", "wrap=true"]
    options += [f"page-{side}={MARGIN}" for side in ("left", "top", "right", "bottom")]
    command = ["lp", "-d", QUEUE, "-t", f"glyph ink {grid.cpi} cpi"]
    for option in options:
        command += ["-o", option]
    answer = subprocess.run(command + [path], capture_output=True, text=True, check=False)
    job = re.search(r"request id is \S+-(\d+) ", answer.stdout)
    if answer.returncode != 0 or not job:
        die(f"lp did not take the page: {answer.stderr.strip()}")
    for _ in range(1200):
        found = glob.glob(os.path.join(folder, f"label-*-{job.group(1)}.pdf"))
        if found:
            return found[0]
        time.sleep(0.05)
    die(f"the filter made no PDF of job {job.group(1)}")


def pages(pdf, folder):
    """Each page of the PDF as (width, height, grey bytes), white 255."""
    prefix = os.path.join(folder, os.path.basename(pdf)[:-4])
    subprocess.run(["pdftoppm", "-r", str(DPI), "-gray", pdf, prefix], check=True)
    for path in sorted(glob.glob(prefix + "-*.pgm"), key=lambda p: int(p.rsplit("-", 1)[1][:-4])):
        with open(path, "rb") as image:
            data = image.read()
        os.remove(path)
        header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", data)
        if not header:
            die(f"pdftoppm wrote no grey image: {path}")
        width, height = int(header.group(1)), int(header.group(2))
        yield width, height, memoryview(data)[header.end():]


def ink_in(image, box):
    """The pixels (x0, y0, x1, y1, one past the last) inked in `box`, None for
    none, and whether the ink touches the box's edge."""
    width, height, pixels = image
    x0, y0, x1, y1 = box
    if x0 < 0 or y0 < 0 or x1 > width or y1 > height:
        die("a character's room reaches past the page")
    left, right, top, bottom = x1, x0, None, None
    for y in range(y0, y1):
        row = bytes(pixels[y * width + x0:y * width + x1])
        inked = row.lstrip(b"\xff")
        if not inked:
            continue
        left = min(left, x0 + len(row) - len(inked))
        right = max(right, x0 + len(row.rstrip(b"\xff")))
        top = y if top is None else top
        bottom = y + 1
    if top is None:
        return None, False
    return (left, top, right, bottom), left == x0 or right == x1 or top == y0 or bottom == y1


def measure(codes, grid, folder):
    """Each character's ink relative to its cell and baseline, in thousandths
    (left, right across; top, bottom above the baseline), (0, 0, 0, 0) for one
    that prints nothing; None for one whose ink reaches its room's edge."""
    pdf = print_pdf(grid.text(codes), grid, folder)
    scale = DPI / 72
    font = grid.height * FONT_PER_LINE
    found = {}
    for page, image in enumerate(pages(pdf, folder)):
        for i in range(page * grid.per_page(), min(len(codes), (page + 1) * grid.per_page())):
            _, line, column = grid.place(i)
            left = MARGIN + column * grid.width
            top = MARGIN + line * grid.height
            baseline = top + BASELINE_PER_LINE * grid.height
            room = (round((left - 1.5 * grid.width) * scale), round((top - grid.height) * scale),
                    round((left + 2.5 * grid.width) * scale), round((top + 2 * grid.height) * scale))
            pixels, touches = ink_in(image, room)
            if touches:
                found[codes[i]] = None
            elif pixels is None:
                found[codes[i]] = (0, 0, 0, 0)
            else:
                x0, y0, x1, y1 = ((p + grown) / scale for p, grown in zip(pixels, (-1, -1, 1, 1)))
                found[codes[i]] = (outwards((x0 - left) / grid.width, -1), outwards((x1 - left) / grid.width, 1),
                                   outwards((baseline - y0) / font, 1), outwards((baseline - y1) / font, -1))
    missing = [f"U+{code:04X}" for code in codes if code not in found]
    if missing:
        die(f"the PDF has fewer pages than the text: {', '.join(missing[:5])} ... not measured")
    return found


def outwards(value, direction):
    """`value` in thousandths, rounded away from the ink's inside."""
    scaled = value * 1000
    whole = int(scaled // 1) if direction < 0 else -int(-scaled // 1)
    return whole


def joined(a, b):
    if a is None or b is None:
        return None
    if a == (0, 0, 0, 0):
        return b
    if b == (0, 0, 0, 0):
        return a
    return (min(a[0], b[0]), max(a[1], b[1]), max(a[2], b[2]), min(a[3], b[3]))


def spread(a, b):
    """How far two pitches' boxes of one character lie apart, in points at
    10 cpi and 6 lpi."""
    if a is None or b is None or a == (0, 0, 0, 0) or b == (0, 0, 0, 0):
        return 0.0
    cell, font = 7.2, 12 * FONT_PER_LINE
    return max(abs(a[0] - b[0]) * cell, abs(a[1] - b[1]) * cell, abs(a[2] - b[2]) * font,
               abs(a[3] - b[3]) * font) / 1000


def source(table, left_out, apart):
    rows = "\n".join(f"    {{0x{code:04X}, {l}, {r}, {t}, {b}}}, // {name(code)}"
                     for code, (l, r, t, b) in table)
    out = f"""// SPDX-License-Identifier: GPL-3.0-or-later
// Written by sheet/glyphink.py, which measured it: run it again rather than
// edit this file. The ink of each character the text filter prints, in its
// one font, as pdftoppm rasterised the filter's PDFs at 1200 dpi (a pixel
// added on each side of what it inked), at 5 cpi and 3 lpi and at 10 cpi and
// 6 lpi, the two boxes joined: they lay at most {apart:.3f} pt apart at 10 cpi
// and 6 lpi. {len(table)} characters; {left_out} left out, their ink reaching out of the room
// it was looked for in (1.5 cells either side, a line above and below).
#include "sheet/glyphink.h"

#include <array>

namespace quillet {{

namespace {{

constexpr std::array<GlyphInk, {len(table)}> measured{{{{
{rows}
}}}};

}} // namespace

std::span<const GlyphInk> measuredGlyphInk() {{ return measured; }}

}} // namespace quillet
"""
    return out


def name(code):
    """The character's name, as much of it as fits the line."""
    return unicodedata.name(chr(code), "unassigned")[:80]


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "glyphink.cpp")
    folder = os.environ.get(INNER)
    if folder is None:
        # Start the private print server around this script: with no print
        # server to ask, private-printer.sh never takes the user's default
        # printer for one.
        with tempfile.TemporaryDirectory(prefix="glyphink.") as labels:
            env = dict(os.environ, CUPS_SERVER=os.path.join(labels, "none.sock"), QUILLET_LABELS=labels)
            env[INNER] = labels
            for name_ in ("LPDEST", "PRINTER"):
                env.pop(name_, None)
            status = subprocess.run([os.path.join(PROJECT, "scripts", "private-printer.sh"), sys.executable,
                                     os.path.abspath(__file__), os.path.abspath(output)], env=env, check=False)
        sys.exit(status.returncode)
    if os.environ.get("LPDEST") != QUEUE or not os.environ.get("CUPS_SERVER", "").endswith("cups.sock"):
        die("the private print server did not start (see above); nothing was measured")
    for program in ("lp", "pdftoppm"):
        if not shutil.which(program):
            die(f"{program} is not installed")
    codes = characters()
    boxes = [measure(codes, Grid(cpi, lpi), folder) for cpi, lpi in PITCHES]
    table, left_out, apart = [], 0, 0.0
    for code in codes:
        box = joined(boxes[0][code], boxes[1][code])
        if box is None:
            left_out += 1
            continue
        apart = max(apart, spread(boxes[0][code], boxes[1][code]))
        table.append((code, box))
    text = source(table, left_out, apart)
    if shutil.which("clang-format"):
        text = subprocess.run(["clang-format", "--assume-filename=" + output], input=text, capture_output=True,
                              text=True, check=True).stdout
    with open(output + ".part", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(output + ".part", output)
    sys.stderr.write(f"{len(table)} characters measured, {left_out} left out, the pitches at most {apart:.3f} pt "
                     f"apart: {output}\n")


if __name__ == "__main__":
    main()
