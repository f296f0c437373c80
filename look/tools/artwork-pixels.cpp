// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: turns a PNG of the artwork into plain pixels that the programs
// show without an image decoder. Output: width and height as two 32-bit
// little-endian numbers, then the rows, RGB (3 bytes a pixel) or RGBA (4).
//
// Usage: artwork-pixels IN.png OUT rgb|rgba

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <array>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: artwork-pixels IN.png OUT rgb|rgba\n");
        return 2;
    }
    const bool alpha = arguments.at(3) == QLatin1String("rgba");
    const QImage image =
        QImage(arguments.at(1)).convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull()) {
        std::fprintf(stderr, "artwork-pixels: cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    QFile out(arguments.at(2));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "artwork-pixels: cannot write %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    const auto header = std::array{qToLittleEndian(static_cast<quint32>(image.width())),
                                   qToLittleEndian(static_cast<quint32>(image.height()))};
    out.write(reinterpret_cast<const char*>(header.data()), sizeof header);
    const qsizetype rowBytes = qsizetype{image.width()} * (alpha ? 4 : 3);
    for (int y = 0; y < image.height(); ++y) {
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    }
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
