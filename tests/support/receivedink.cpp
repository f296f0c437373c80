// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/receivedink.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace quillet::testing {

namespace {

// Loads a received file as grey pages and measures where the ink lies on them. The file's first
// bytes choose between rasterising with pdftoppm and decoding as PWG raster, and both ways end in
// the same page type, so the measuring works alike on either. Measuring turns an area from points
// into pixels with the page's own scale, searches those pixels, and divides the result back into
// points. The box counts a pixel as ink below the half-way grey here, while the cross weighs all
// grey levels.
constexpr int halfWay = 128;

// The pixels of `area` on `page`, whole pixels that it touches, within the
// page; the whole page for an empty area.
QRect pixelsOf(const RasterPage& page, const QRectF& area)
{
    if (area.isEmpty()) {
        return page.image.rect();
    }
    const double per = page.pixelsPerPoint;
    // The corners of a QRect are both inside it, hence the - 1. At 4 pixels a point, an area from
    // 10.1 to 20.1 covers pixels 40 (40.4 rounded down) to 80 (80.4 rounded up, less 1).
    const QRect touched(
        QPoint(static_cast<int>(std::floor(area.left() * per)), static_cast<int>(std::floor(area.top() * per))),
        QPoint(static_cast<int>(std::ceil(area.right() * per)) - 1,
               static_cast<int>(std::ceil(area.bottom() * per)) - 1));
    return touched.intersected(page.image.rect());
}

RasterPages rasterised(const QString& pdf, int pdfDpi)
{
    RasterPages pages;
    // The folder and the images in it go when this function returns, so the pages are read into
    // memory before that.
    QTemporaryDir folder;
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(pdfDpi), QStringLiteral("-gray"), pdf,
                                            folder.filePath(QStringLiteral("page"))});
    // Waiting also fails when the tool could not be started or takes over a minute.
    if (!folder.isValid() || !tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        pages.error = QStringLiteral("pdftoppm could not rasterise ") + pdf + QStringLiteral(": ") + tool.errorString()
                      + QString::fromLocal8Bit(tool.readAllStandardError());
        return pages;
    }
    // page-1.pgm, page-2.pgm ... (page-01.pgm from 10 pages on): in name
    // order, the pages' order.
    QStringList files = QDir(folder.path()).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QImageReader reader(folder.filePath(file));
        // A Letter page at 720 dpi is some 200 MB to Qt's reader, over its
        // usual limit.
        reader.setAllocationLimit(512);
        const QImage image = reader.read();
        if (image.isNull()) {
            pages.error = QStringLiteral("pdftoppm's ") + file + QStringLiteral(" cannot be read");
            return pages;
        }
        pages.pages.append({image.convertToFormat(QImage::Format_Grayscale8), pdfDpi / 72.0});
    }
    pages.read = true;
    return pages;
}

// The middle of a stroke along `sums` (the ink of each column, or of each
// row): the ink-weighted mean of those holding at least half the most.
std::optional<double> strokeMiddle(const QList<double>& sums)
{
    // Half the most keeps the stroke and drops the faint share that the crossing stroke adds to
    // the other columns or rows.
    const double most = sums.isEmpty() ? 0.0 : *std::max_element(sums.cbegin(), sums.cend());
    double weight = 0.0;
    double moment = 0.0;
    for (qsizetype i = 0; i < sums.size(); ++i) {
        if (most > 0.0 && sums.at(i) >= most / 2.0) {
            weight += sums.at(i);
            // The + 0.5 is the pixel's centre. Sums of 0, 100, 200, 100, 0 give (150 + 500 + 350)
            // / 400 = 2.5, the centre of the third pixel.
            moment += sums.at(i) * (static_cast<double>(i) + 0.5);
        }
    }
    return weight > 0.0 ? std::optional(moment / weight) : std::nullopt;
}

} // namespace

RasterPages receivedPages(const QString& file, int pdfDpi)
{
    QFile received(file);
    if (!received.open(QIODevice::ReadOnly)) {
        RasterPages pages;
        pages.error = QStringLiteral("cannot read ") + file + QStringLiteral(": ") + received.errorString();
        return pages;
    }
    // Peeking leaves the position at the start, so the raster reader below still gets the whole
    // file.
    const QByteArray start = received.peek(5);
    if (start == "%PDF-") {
        return rasterised(file, pdfDpi);
    }
    return readPwgRaster(received.readAll());
}

QSizeF pageSize(const RasterPage& page) { return QSizeF(page.image.size()) / page.pixelsPerPoint; }

QRectF inkBox(const RasterPage& page, const QRectF& area)
{
    const QRect pixels = pixelsOf(page, area);
    QRect ink;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const uchar* row = page.image.constScanLine(y);
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (row[x] < halfWay) {
                // Uniting with the null rectangle it starts as gives the pixel itself, so the
                // first dark pixel needs no special case.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    if (ink.isEmpty()) {
        return {};
    }
    const double per = page.pixelsPerPoint;
    // Width and height count pixels, so the far edge is included: columns 40 to 79 at 4 pixels a
    // point give left 10 and width 10.
    return {ink.left() / per, ink.top() / per, ink.width() / per, ink.height() / per};
}

std::optional<QPointF> crossIn(const RasterPage& page, const QRectF& area)
{
    const QRect pixels = pixelsOf(page, area);
    // Both lists are indexed from the area's corner, not the page's; the corner is added back in
    // the result.
    QList<double> rows(pixels.height(), 0.0);
    QList<double> columns(pixels.width(), 0.0);
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = page.image.constScanLine(pixels.top() + y);
        for (int x = 0; x < pixels.width(); ++x) {
            // Darkness is the weight, so the grey edge pixels of a stroke count in part and the
            // middle can fall between whole pixels.
            const double ink = 255 - row[pixels.left() + x];
            rows[y] += ink;
            columns[x] += ink;
        }
    }
    const std::optional<double> across = strokeMiddle(columns);
    const std::optional<double> down = strokeMiddle(rows);
    if (!across || !down) {
        return std::nullopt;
    }
    return QPointF(pixels.left() + *across, pixels.top() + *down) / page.pixelsPerPoint;
}

} // namespace quillet::testing
