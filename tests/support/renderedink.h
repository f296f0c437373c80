// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ink a PDF puts on its first page, as the eye finds it rather than as a
// PDF reader reports its words: the page rendered by pdftoppm
// (poppler-utils) in grey, every pixel that is not white counted whole, so a
// box found is at most a pixel larger than the ink on each side. Needs
// Qt Gui (QImage reads the rendering).

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <optional>

namespace quillet::testing {

// A part of a PDF's first page rendered in grey.
struct RenderedArea {
    QImage image; // Format_Grayscale8; null, with `error` saying why, when pdftoppm could not render it
    QString error;
    QPoint origin; // the image's top-left pixel on the page rendered
    int perPoint = 0;
};

// `area` (points from the first page's top-left corner, within the page) at
// `perPoint` pixels a point.
inline RenderedArea renderedArea(const QString& pdf, const QRectF& area, int perPoint)
{
    const QRect pixels(
        static_cast<int>(std::floor(area.left() * perPoint)), static_cast<int>(std::floor(area.top() * perPoint)),
        static_cast<int>(std::ceil(area.width() * perPoint)), static_cast<int>(std::ceil(area.height() * perPoint)));
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("area"));
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(72 * perPoint), QStringLiteral("-gray"),
                QStringLiteral("-singlefile"), QStringLiteral("-x"), QString::number(pixels.x()), QStringLiteral("-y"),
                QString::number(pixels.y()), QStringLiteral("-W"), QString::number(pixels.width()),
                QStringLiteral("-H"), QString::number(pixels.height()), pdf, out});
    const bool finished =
        tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    RenderedArea rendered{QImage(out + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8),
                          {},
                          pixels.topLeft(),
                          perPoint};
    if (!finished || rendered.image.isNull()) {
        rendered.image = QImage();
        rendered.error = QStringLiteral("pdftoppm could not render ") + pdf + QStringLiteral(": ")
                         + QString::fromLocal8Bit(tool.readAllStandardError());
    }
    return rendered;
}

// Pixels a point the ink is found with: a pixel is 1/12 pt (864 dpi).
inline constexpr int inkPixelsPerPoint = 12;

struct RenderedInk {
    bool rendered = false; // false, with `error` saying why, when pdftoppm could not render the page
    QString error;
    std::optional<QRectF> box; // points from the page's top-left corner; none when the area holds no ink
};

// The box of all the ink in `area` (points from the first page's top-left
// corner, within the page).
inline RenderedInk renderedInk(const QString& pdf, const QRectF& area)
{
    const RenderedArea rendered = renderedArea(pdf, area, inkPixelsPerPoint);
    const QImage& image = rendered.image;
    RenderedInk ink{!image.isNull(), rendered.error, std::nullopt};
    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        int first = 0;
        while (first < image.width() && row[first] == 255) {
            ++first;
        }
        if (first == image.width()) {
            continue;
        }
        int last = image.width() - 1;
        while (row[last] == 255) {
            --last;
        }
        inked = inked.united(QRect(first, y, last - first + 1, 1));
    }
    if (!inked.isNull()) {
        const QRectF inPixels(inked.translated(rendered.origin));
        ink.box = QRectF(inPixels.topLeft() / inkPixelsPerPoint, inPixels.size() / inkPixelsPerPoint);
    }
    return ink;
}

} // namespace quillet::testing
