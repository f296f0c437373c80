#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Quillet's artwork: a 3.5-inch diskette.

Writes, beside this script:
  diskette.png           300 x 326, 24-bit colour, the picture of the main window
  icons/quillet-<N>.png  N x N with alpha, N = 16, 32, 48, 64, 128, 256

The window shows the picture stretched into a square with two white captions
over its upper middle, so the diskette is drawn with its paper label at the top
and the metal shutter at the bottom, and the label stays plain where the
captions lie. Only the standard library is used, and the output is the same on
every run (no time stamps), so the committed files can be compared after a
re-run.

Usage: python3 assets/make-artwork.py
"""

import math
import os
import struct
import zlib

WIDTH, HEIGHT = 300, 326          # the picture, in pixels
BODY = (14.0, 8.0, 286.0, 316.0)  # the diskette's outline in picture pixels
ICON_SIZES = (16, 32, 48, 64, 128, 256)


# Shapes: inside(x, y) in picture coordinates.

def rounded_rect(x0, y0, x1, y1, r, chamfer=0.0):
    """A rectangle with rounded corners; `chamfer` cuts the top-right corner."""
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        if chamfer and (x - (x1 - chamfer)) > (y - y0):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside, (x0, y0, x1, y1)


def rect(x0, y0, x1, y1):
    return (lambda x, y: x0 <= x <= x1 and y0 <= y <= y1), (x0, y0, x1, y1)


def ellipse(cx, cy, a, b, degrees):
    """An ellipse with half-axes a and b, its a-axis turned by `degrees`."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def inside(x, y):
        u = (x - cx) * c + (y - cy) * s
        v = -(x - cx) * s + (y - cy) * c
        return (u / a) ** 2 + (v / b) ** 2 <= 1.0
    r = max(a, b)
    return inside, (cx - r, cy - r, cx + r, cy + r)


def segment(xa, ya, xb, yb, half_width):
    """A straight stroke with round ends."""
    dx, dy = xb - xa, yb - ya
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
        px, py = xa + t * dx - x, ya + t * dy - y
        return px * px + py * py <= half_width * half_width
    return inside, (min(xa, xb) - half_width, min(ya, yb) - half_width,
                    max(xa, xb) + half_width, max(ya, yb) + half_width)


# Paints: colour(x, y) -> (r, g, b) in 0..1, picture coordinates.

def solid(hex_colour):
    rgb = tuple(int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    return lambda x, y: rgb


def vertical(top_hex, bottom_hex, y0, y1):
    top, bottom = solid(top_hex)(0, 0), solid(bottom_hex)(0, 0)

    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


def horizontal_metal(x0, x1):
    """Brushed metal: a light band across, with faint vertical grain."""
    def colour(x, y):
        t = (x - x0) / (x1 - x0)
        shade = 0.70 + 0.20 * math.sin(math.pi * t) + 0.015 * math.sin(x * 1.7 + y * 0.05)
        return (shade, shade + 0.01, shade + 0.03)
    return colour


def layers(detail):
    """The drawing, back to front: (shape, paint, opacity, smallest detail scale).

    A layer is left out of an image whose scale (image pixels per picture
    pixel) is below its last field, so small icons keep only the shapes that
    still read at their size.
    """
    x0, y0, x1, y1 = BODY
    out = []
    if detail == "picture":
        # Soft shadow: the outline three times, each a little further off.
        for offset, opacity in ((2.0, 0.10), (4.0, 0.08), (6.0, 0.06)):
            out.append((rounded_rect(x0 + offset, y0 + offset, x1 + offset, y1 + offset, 11, 22),
                        solid("#1b2430"), opacity, 0.0))
    out += [
        # The plastic case: a dark rim, then the face inside it.
        (rounded_rect(x0, y0, x1, y1, 11, 22), solid("#10244a"), 1.0, 0.0),
        (rounded_rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 9, 21),
         vertical("#2c5296", "#1c3a72", y0, y1), 1.0, 0.0),
        # The paper label, with a coloured band along its top edge.
        (rounded_rect(30, 20, 266, 206, 5), solid("#0f2148"), 0.35, 0.2),
        (rounded_rect(28, 18, 264, 204, 5), vertical("#f7f1de", "#ece3c6", 18, 204), 1.0, 0.0),
        (rect(28, 24, 264, 34), solid("#d9762b"), 1.0, 0.0),
        (rounded_rect(28, 18, 264, 30, 5), solid("#d9762b"), 1.0, 0.0),
        # Two ruled lines low on the label, under where the captions go.
        (rect(44, 183, 196, 184.4), solid("#9fb3cc"), 1.0, 0.3),
        (rect(44, 194, 196, 195.4), solid("#9fb3cc"), 1.0, 0.3),
        # A small quill in the label's lower right corner.
        (ellipse(241, 185, 22, 5.5, -24), solid("#5b86c4"), 1.0, 0.14),
        (segment(210, 199, 262, 176, 1.0), solid("#1d3566"), 1.0, 0.3),
        # The shutter's track, the metal shutter and its window onto the disc.
        (rect(60, 218, 262, 316), solid("#17305f"), 1.0, 0.0),
        (rect(76, 212, 222, 316), solid("#6f7782"), 1.0, 0.0),
        (rect(77.5, 213.5, 220.5, 316), horizontal_metal(77.5, 220.5), 1.0, 0.0),
        (rounded_rect(132, 230, 166, 298, 3), solid("#2b2f36"), 1.0, 0.0),
        (rect(134, 232, 164, 236), solid("#6a4a2a"), 0.8, 0.3),
        # The write-protect window and the density hole.
        (rounded_rect(24, 290, 42, 306, 2), solid("#0b1a38"), 1.0, 0.09),
        (rounded_rect(264, 290, 276, 306, 2), solid("#0b1a38"), 1.0, 0.09),
        # The hinge of the shutter's spring, a small highlight on the case.
        (rect(30, 210, 50, 212), solid("#4a6fb0"), 1.0, 0.3),
    ]
    return out


def render(size_x, size_y, scale, offset_x, offset_y, background, detail):
    """Renders the layers into rows of RGBA floats.

    Image pixel (i, j) covers picture coordinates (offset + i / scale). Edges
    are smoothed by 4 x 4 samples wherever a pixel's corners disagree.
    """
    pixels = [[list(background) for _ in range(size_x)] for _ in range(size_y)]
    step = 1.0 / scale
    samples = [(k + 0.5) / 4.0 for k in range(4)]
    for inside, bounds, paint, opacity, min_scale in (
            (layer[0][0], layer[0][1], layer[1], layer[2], layer[3]) for layer in layers(detail)):
        if scale < min_scale:
            continue
        bx0, by0, bx1, by1 = bounds
        i0 = max(0, int((bx0 - offset_x) * scale) - 1)
        i1 = min(size_x, int((bx1 - offset_x) * scale) + 2)
        j0 = max(0, int((by0 - offset_y) * scale) - 1)
        j1 = min(size_y, int((by1 - offset_y) * scale) + 2)
        for j in range(j0, j1):
            row = pixels[j]
            for i in range(i0, i1):
                px0, py0 = offset_x + i * step, offset_y + j * step
                corners = (inside(px0, py0), inside(px0 + step, py0),
                           inside(px0, py0 + step), inside(px0 + step, py0 + step),
                           inside(px0 + step / 2, py0 + step / 2))
                if all(corners):
                    coverage = 1.0
                elif not any(corners) and step < 2.0:
                    continue
                else:
                    hits = sum(inside(px0 + sx * step, py0 + sy * step)
                               for sx in samples for sy in samples)
                    if hits == 0:
                        continue
                    coverage = hits / 16.0
                colour = paint(px0 + step / 2, py0 + step / 2)
                alpha = coverage * opacity
                over(row[i], colour, alpha)
    return pixels


def over(pixel, colour, alpha):
    """Composites `colour` at `alpha` over a straight-alpha RGBA pixel."""
    below = pixel[3] * (1.0 - alpha)
    total = alpha + below
    if total <= 0.0:
        return
    for k in range(3):
        pixel[k] = (colour[k] * alpha + pixel[k] * below) / total
    pixel[3] = total


def write_png(path, pixels, with_alpha):
    channels = 4 if with_alpha else 3
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for pixel in row:
            for k in range(channels):
                raw.append(max(0, min(255, int(round(pixel[k] * 255.0)))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if with_alpha else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    backdrop = vertical("#e6ebf1", "#c9d2dd", 0, HEIGHT)
    picture = render(WIDTH, HEIGHT, 1.0, 0.0, 0.0, (0.0, 0.0, 0.0, 0.0), "picture")
    for j, row in enumerate(picture):
        for i, pixel in enumerate(row):
            base = backdrop(i + 0.5, j + 0.5)
            alpha = pixel[3]
            row[i] = [pixel[k] * alpha + base[k] * (1.0 - alpha) for k in range(3)] + [1.0]
    write_png(os.path.join(here, "diskette.png"), picture, with_alpha=False)

    # Icons: the case fills the square, centred, with a margin of about 3 %.
    os.makedirs(os.path.join(here, "icons"), exist_ok=True)
    x0, y0, x1, y1 = BODY
    for size in ICON_SIZES:
        scale = size * 0.97 / max(x1 - x0, y1 - y0)
        offset_x = (x0 + x1) / 2 - size / 2 / scale
        offset_y = (y0 + y1) / 2 - size / 2 / scale
        icon = render(size, size, scale, offset_x, offset_y, (0.0, 0.0, 0.0, 0.0), "icon")
        write_png(os.path.join(here, "icons", "quillet-%d.png" % size), icon, with_alpha=True)


if __name__ == "__main__":
    main()
