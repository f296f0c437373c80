// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' reader of PWG raster, on pages written here byte by byte: each
// kind of run, a line repeated, and raster that ends too soon.

#include "tests/support/pwgraster.h"

#include <QTest>
#include <QtEndian>

using namespace quillet::testing;

namespace {

// A header of `width` × `height` pixels of 8-bit grey (colour space 18) at
// 300 dpi.
QByteArray greyHeader(quint32 width, quint32 height)
{
    QByteArray header(1796, '\0');
    const auto put = [&header](qsizetype at, quint32 value) {
        qToBigEndian(value, reinterpret_cast<uchar*>(header.data() + at));
    };
    put(276, 300);
    put(280, 300);
    put(372, width);
    put(376, height);
    put(384, 8);
    put(388, 8);
    put(392, width);
    put(400, 18);
    return header;
}

QByteArray rowOf(const QImage& image, int y)
{
    return QByteArray(reinterpret_cast<const char*>(image.constScanLine(y)), image.width());
}

} // namespace

class PwgRasterTest : public QObject {
    Q_OBJECT
private slots:
    void everyKindOfRun();
    void rasterEndingTooSoonIsTold();
};

void PwgRasterTest::everyKindOfRun()
{
    // Line 0, twice: one pixel 3 times (run 2), then 2 pixels as they are
    // (run 255). Line 2, once: white to its end (run 128).
    const QByteArray lines = QByteArray::fromHex("01"
                                                 "0210"
                                                 "ff2030"
                                                 "00"
                                                 "80");
    const RasterPages raster = readPwgRaster("RaS2" + greyHeader(5, 3) + lines);
    QVERIFY2(raster.read, qPrintable(raster.error));
    QCOMPARE(raster.pages.size(), 1);
    const RasterPage& page = raster.pages.first();
    QCOMPARE(page.image.size(), QSize(5, 3));
    QCOMPARE(page.pixelsPerPoint, 300.0 / 72.0);
    QCOMPARE(rowOf(page.image, 0), QByteArray::fromHex("1010102030"));
    QCOMPARE(rowOf(page.image, 1), QByteArray::fromHex("1010102030"));
    QCOMPARE(rowOf(page.image, 2), QByteArray::fromHex("ffffffffff"));
}

void PwgRasterTest::rasterEndingTooSoonIsTold()
{
    QVERIFY(!readPwgRaster("RaS3" + greyHeader(5, 1)).read);
    const RasterPages shortLine = readPwgRaster("RaS2" + greyHeader(5, 1) + QByteArray::fromHex("0002"));
    QVERIFY(!shortLine.read);
    QVERIFY2(shortLine.error.contains(QStringLiteral("page 1")), qPrintable(shortLine.error));
    // A run longer than its line.
    QVERIFY(!readPwgRaster("RaS2" + greyHeader(5, 1) + QByteArray::fromHex("000710")).read);
}

QTEST_GUILESS_MAIN(PwgRasterTest)
#include "tst_pwgraster.moc"
