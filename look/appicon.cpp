// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/appicon.h"

#include <QImage>
#include <QResource>
#include <QtEndian>
#include <array>

namespace quillet {

namespace {

// A picture made by the artwork-pixels build tool: its width and height, then
// its rows. The resource is stored uncompressed, so the pixels are read where
// they lie.
QImage builtInPicture(const QString& path, QImage::Format format, int bytesPerPixel)
{
    const QResource resource(path);
    const qint64 size = resource.size();
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || size < 8) {
        return {};
    }
    const uchar* data = resource.data();
    const auto width = static_cast<int>(qFromLittleEndian<quint32>(data));
    const auto height = static_cast<int>(qFromLittleEndian<quint32>(data + 4));
    const qsizetype rowBytes = qsizetype{width} * bytesPerPixel;
    if (width <= 0 || height <= 0 || size != 8 + rowBytes * height) {
        return {};
    }
    // The resource lives as long as the program; copy() gives the image data
    // of its own all the same, so nothing points into it for long.
    return QImage(data + 8, width, height, rowBytes, format).copy();
}

} // namespace

QIcon appIcon()
{
    // One drawing per size, so the window manager and the task bar pick a
    // sharp one rather than scaling a single picture. The larger sizes are
    // left to the installed icon theme, which menus and launchers read.
    constexpr std::array sizes{16, 32, 48, 64};
    QIcon icon;
    for (const int size : sizes) {
        icon.addPixmap(QPixmap::fromImage(
            builtInPicture(QStringLiteral(":/quillet/icons/quillet-%1.rgba").arg(size), QImage::Format_RGBA8888, 4)));
    }
    return icon;
}

QPixmap diskettePicture()
{
    return QPixmap::fromImage(builtInPicture(QStringLiteral(":/quillet/diskette.rgb"), QImage::Format_RGB888, 3));
}

} // namespace quillet
