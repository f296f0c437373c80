// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pwgraster.h"

#include <QtEndian>
#include <cstring>

namespace quillet::testing {

namespace {

// Turns the bytes of a PWG raster stream into grey page images. One cursor moves forward through
// the stream: the sync word first, then a header and its run-length coded lines for each page. A
// page's header is checked before its image is made and its lines are decoded, because the decoder
// relies on sizes that agree with each other. The first failure ends the reading with `error` set
// and `read` still false, while pages decoded before it stay in the result.
constexpr qsizetype headerSize = 1796;

// The header's numbers this reader needs, by their offset in it.
enum Field : qsizetype {
    ResolutionAcross = 276,
    ResolutionDown = 280,
    Width = 372,
    Height = 376,
    BitsPerColour = 384,
    BitsPerPixel = 388,
    BytesPerLine = 392,
    ColourSpace = 400,
};

// The colour spaces read, as the header numbers them.
enum Space : quint32 { Grey = 0, Rgb = 1, Black = 3, StandardGrey = 18, StandardRgb = 19 };

// A forward cursor. The pointers it hands out lead into the caller's array, not into a copy, so
// that array must outlive them and stay unchanged.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : bytes_(bytes)
    {
    }
    bool atEnd() const { return at_ == bytes_.size(); }
    // The next `count` bytes, or null past the end.
    const uchar* take(qsizetype count)
    {
        // Compared with what remains, not by adding to `at_`, so a large count cannot overflow. A
        // refused take leaves the position where it was.
        if (count > bytes_.size() - at_) {
            return nullptr;
        }
        const auto* taken = reinterpret_cast<const uchar*>(bytes_.constData() + at_);
        at_ += count;
        return taken;
    }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

quint32 number(const uchar* header, Field field) { return qFromBigEndian<quint32>(header + field); }

// One pixel of `space` as grey, white 255.
uchar grey(const uchar* pixel, quint32 space)
{
    // Black counts ink, so it is inverted: 0 becomes 255. The RGB weights add up to 1000, so white
    // stays exactly 255. The two grey spaces fall to the default.
    switch (space) {
    case Black: return static_cast<uchar>(255 - pixel[0]);
    case Rgb:
    case StandardRgb: return static_cast<uchar>((pixel[0] * 299 + pixel[1] * 587 + pixel[2] * 114) / 1000);
    default: return pixel[0];
    }
}

// Decodes one page's lines into `page`; an empty string, or what is wrong.
QString readLines(Reader& reader, const uchar* header, RasterPage& page)
{
    const quint32 space = number(header, ColourSpace);
    // 1 for the grey spaces and 3 for RGB, since the caller admits just 8 and 24 bits a pixel.
    const auto pixelBytes = static_cast<qsizetype>(number(header, BitsPerPixel) / 8);
    const auto lineBytes = static_cast<qsizetype>(number(header, BytesPerLine));
    const int width = static_cast<int>(number(header, Width));
    const int height = static_cast<int>(number(header, Height));
    const uchar white = space == Black ? 0 : 255;
    QByteArray line(lineBytes, '\0');
    auto* cells = reinterpret_cast<uchar*>(line.data());
    // `y` moves on in the repeat loop at the bottom, by as many rows as the decoded line fills.
    for (int y = 0; y < height;) {
        const uchar* repeat = reader.take(1);
        if (repeat == nullptr) {
            return QStringLiteral("the raster ends at line %1 of %2").arg(y).arg(height);
        }
        for (qsizetype x = 0; x < lineBytes;) {
            const uchar* run = reader.take(1);
            if (run == nullptr) {
                return QStringLiteral("the raster ends inside line %1").arg(y);
            }
            if (*run == 128) {
                std::memset(cells + x, white, static_cast<std::size_t>(lineBytes - x));
                break;
            }
            // A byte of 2 gives 3 copies of the one pixel that follows; a byte of 254 gives 257 -
            // 254 = 3 pixels, all of them in the stream.
            const qsizetype count = *run < 128 ? *run + 1 : 257 - *run;
            const uchar* pixels = reader.take(*run < 128 ? pixelBytes : count * pixelBytes);
            // Must come before the copying, which has no bounds check of its own: a run may fill
            // the line exactly but not pass its end.
            if (pixels == nullptr || x + count * pixelBytes > lineBytes) {
                return QStringLiteral("a run of line %1 goes past the line or the raster").arg(y);
            }
            for (qsizetype k = 0; k < count; ++k, x += pixelBytes) {
                std::memcpy(cells + x, *run < 128 ? pixels : pixels + k * pixelBytes,
                            static_cast<std::size_t>(pixelBytes));
            }
        }
        // A repeat byte of 0 writes one row, 255 writes 256. Repeats beyond the page's height are
        // dropped.
        for (int times = *repeat + 1; times > 0 && y < height; --times, ++y) {
            uchar* row = page.image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                row[x] = grey(cells + x * pixelBytes, space);
            }
        }
    }
    return {};
}

} // namespace

RasterPages readPwgRaster(const QByteArray& bytes)
{
    RasterPages raster;
    Reader reader(bytes);
    const uchar* sync = reader.take(4);
    if (sync == nullptr || std::memcmp(sync, "RaS2", 4) != 0) {
        raster.error = QStringLiteral("not PWG raster: it does not begin with RaS2");
        return raster;
    }
    // A stream that holds the sync word alone passes as read, with no pages.
    while (!reader.atEnd()) {
        const uchar* header = reader.take(headerSize);
        if (header == nullptr) {
            raster.error = QStringLiteral("page %1's header is cut short").arg(raster.pages.size() + 1);
            return raster;
        }
        const quint32 bits = number(header, BitsPerColour);
        const quint32 pixelBits = number(header, BitsPerPixel);
        const quint32 space = number(header, ColourSpace);
        const bool greyPixels = pixelBits == 8 && (space == Grey || space == Black || space == StandardGrey);
        const bool rgbPixels = pixelBits == 24 && (space == Rgb || space == StandardRgb);
        const quint32 width = number(header, Width);
        // The width is limited before it is multiplied, so the product fits in 32 bits. Lines must
        // be packed without padding: 100 RGB pixels need exactly 100 * 24 / 8 = 300 bytes.
        if (bits != 8 || !(greyPixels || rgbPixels) || width == 0 || width > 100'000 || number(header, Height) > 100'000
            || number(header, BytesPerLine) != width * pixelBits / 8) {
            raster.error = QStringLiteral("page %1 is %2-bit colour space %3, %4 bits a pixel: not read here")
                               .arg(raster.pages.size() + 1)
                               .arg(bits)
                               .arg(space)
                               .arg(pixelBits);
            return raster;
        }
        // A page keeps a single scale for both directions, so unequal resolutions cannot be
        // represented.
        if (number(header, ResolutionAcross) != number(header, ResolutionDown)) {
            raster.error = QStringLiteral("page %1 has two resolutions").arg(raster.pages.size() + 1);
            return raster;
        }
        RasterPage page{
            QImage(static_cast<int>(width), static_cast<int>(number(header, Height)), QImage::Format_Grayscale8),
            number(header, ResolutionAcross) / 72.0};
        const QString error = readLines(reader, header, page);
        if (!error.isEmpty()) {
            raster.error = QStringLiteral("page %1: ").arg(raster.pages.size() + 1) + error;
            return raster;
        }
        raster.pages.append(page);
    }
    raster.read = true;
    return raster;
}

} // namespace quillet::testing
