// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// PWG raster, what a printer that takes no PDF receives: the bytes "RaS2",
// then for each page a header of 1796 bytes (big-endian numbers: the
// resolution at 276, the width and height in pixels at 372, the bits per
// colour and per pixel at 384, the bytes per line at 392, the colour space at
// 400) and its lines. Each line is sent once however often it repeats: a
// byte n (the line n + 1 times), then runs until the line is full, each a
// byte c and pixels: c up to 127, one pixel c + 1 times; c from 129, 257 - c
// pixels as they are; 128, white to the line's end.
//
// Read here for 8-bit grey and 8-bit RGB, the types a printer of the tests
// states, into grey images on which white is 255.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace quillet::testing {

struct RasterPage {
    QImage image;              // Format_Grayscale8, white 255
    double pixelsPerPoint = 0; // across and down alike: the tests' printers state one resolution
};

struct RasterPages {
    bool read = false; // false when the bytes are not such raster, with `error` saying why
    QString error;
    QList<RasterPage> pages;
};

RasterPages readPwgRaster(const QByteArray& bytes);

} // namespace quillet::testing
