/*
 * Reads PCX pictures. readHeader parses and validates the 128-byte header for probePcx,
 * declaredPcxSize and decodePcx alike. decodePcx checks that a line holds the width and that the
 * stream could expand to the whole picture. It then allocates through the pixel budget and pulls
 * one line of all planes at a time from LineReader, unpacking it by layout into 32-bit pixels.
 * 8-bit single-plane pictures take colours from the trailing palette; the rest use the header's 16
 * entries.
 */
#include "PcxDecoder.h"

#include "ByteReader.h"
#include "LargePicture.h"
#include "PixelBudget.h"

#include <QImage>

#include <array>
#include <vector>

namespace pixora {

namespace {

constexpr qsizetype kHeaderBytes = 128;
constexpr qsizetype kTrailingPaletteBytes = 769; // marker 0x0C and 256 RGB entries
constexpr uint8_t kTrailingPaletteMarker = 0x0C;
// A run code byte and its value byte give at most 63 output bytes, 31.5 per input byte, rounded up
// to 32.
constexpr qint64 kMaxRunBytesPerByte = 32;

// The header fields the decoder needs; headerPalette holds the 16 RGB colours stored at offsets 16
// to 63.
struct Header {
    uint8_t version = 0;
    bool rle = false;
    int bitsPerPixel = 0;
    int planes = 0;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    std::array<QRgb, 16> headerPalette{};
};

bool validLayout(int bits, int planes)
{
    switch (bits) {
    case 1: return planes >= 1 && planes <= 4;
    case 2:
    case 4: return planes == 1;
    case 8: return planes == 1 || planes == 3 || planes == 4;
    }
    return false;
}

bool readHeader(QByteArrayView data, Header& h)
{
    ByteReader in(data);
    const uint8_t manufacturer = in.u8();
    h.version = in.u8();
    const uint8_t encoding = in.u8();
    h.bitsPerPixel = in.u8();
    const int xMin = in.u16();
    const int yMin = in.u16();
    const int xMax = in.u16();
    const int yMax = in.u16();
    in.skip(4);
    const uint8_t* palette = in.bytes(48);
    in.skip(1);
    h.planes = in.u8();
    h.bytesPerLine = in.u16();
    // Every field is read before any is checked; one test covers short data, the 128-byte minimum,
    // the identifying first byte, version, encoding and layout.
    if (!in.ok() || data.size() < kHeaderBytes || manufacturer != 0x0A || h.version > 5 || encoding > 1 ||
        !validLayout(h.bitsPerPixel, h.planes))
        return false;
    h.rle = encoding == 1;
    // The bounds are inclusive: xMin 0 and xMax 639 give a width of 640.
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    for (int i = 0; i < 16; ++i)
        h.headerPalette[i] = qRgb(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    return true;
}

// Fills one scan line (all planes) from the RLE or raw stream; runs may cross lines.
class LineReader {
public:
    LineReader(ByteReader& in, bool rle) : in_(in), rle_(rle) {}

    bool read(uint8_t* line, int count)
    {
        for (int i = 0; i < count;) {
            if (runLeft_ > 0) {
                const int n = qMin(runLeft_, count - i);
                std::fill_n(line + i, n, runValue_);
                // A run longer than what is left of this line keeps its remainder in runLeft_, and
                // the next call starts with it.
                runLeft_ -= n;
                i += n;
                continue;
            }
            const uint8_t byte = in_.u8();
            if (!in_.ok())
                return false;
            // A byte with both top bits set starts a run: its low six bits are the length (0 to
            // 63), the next byte is the value; in raw mode every byte is a literal.
            if (rle_ && byte >= 0xC0) {
                runLeft_ = byte & 0x3F;
                runValue_ = in_.u8();
                if (!in_.ok())
                    return false;
            } else {
                line[i++] = byte;
            }
        }
        return true;
    }

private:
    ByteReader& in_;
    bool rle_;
    int runLeft_ = 0;
    uint8_t runValue_ = 0;
};

// The VGA palette at the end of 8-bit files; without one, the indices are grey levels.
std::array<QRgb, 256> trailingPalette(QByteArrayView data)
{
    std::array<QRgb, 256> palette{};
    const qsizetype start = data.size() - kTrailingPaletteBytes;
    // The block counts only if it starts at or after the end of the header and opens with the
    // marker.
    const bool found = start >= kHeaderBytes && uint8_t(data[start]) == kTrailingPaletteMarker;
    for (int i = 0; i < 256; ++i) {
        palette[i] = found ? qRgb(uint8_t(data[start + 1 + 3 * i]), uint8_t(data[start + 2 + 3 * i]),
                                  uint8_t(data[start + 3 + 3 * i]))
                           : qRgb(i, i, i);
    }
    return palette;
}

// Monochrome files often leave the header palette empty; black ink on white is meant.
std::array<QRgb, 16> indexedPalette(const Header& h)
{
    std::array<QRgb, 16> palette = h.headerPalette;
    // Equal entries 0 and 1 would draw every pixel in one colour, so they are replaced.
    if (h.bitsPerPixel == 1 && h.planes == 1 && palette[0] == palette[1]) {
        palette[0] = qRgb(0, 0, 0);
        palette[1] = qRgb(255, 255, 255);
    }
    return palette;
}

} // namespace

bool probePcx(QByteArrayView data)
{
    Header h;
    return readHeader(data, h);
}

std::optional<DeclaredSize> declaredPcxSize(QByteArrayView data)
{
    Header h;
    if (!readHeader(data, h))
        return std::nullopt;
    return DeclaredSize{h.width, h.height};
}

DecodeResult decodePcx(QByteArrayView data)
{
    Header h;
    if (!readHeader(data, h))
        return decodeFailure(kImageUnreadable);
    // A line must hold the picture's width; the spare bytes of a longer one are padding.
    if (h.bytesPerLine < (h.width * h.bitsPerPixel + 7) / 8)
        return decodeFailure(kImageUnreadable);

    // Checked before allocating: a run code gives at most 63 bytes for two.
    const qint64 lineBytes = qint64(h.bytesPerLine) * h.planes;
    // Example: 10,000 bytes after the header in RLE give at most 320,000 bytes; 640 bytes per line
    // times 3 planes times 200 lines is 384,000, refused before allocating.
    const qint64 available = (data.size() - kHeaderBytes) * (h.rle ? kMaxRunBytesPerByte : 1);
    if (lineBytes * h.height > available)
        return decodeFailure(kImageUnreadable);
    const std::array<QRgb, 256> palette256 = trailingPalette(data);
    const std::array<QRgb, 16> palette16 = indexedPalette(h);
    // Four 8-bit planes are red, green, blue and alpha; only that layout gets an alpha format.
    const bool withAlpha = h.bitsPerPixel == 8 && h.planes == 4;
    DecodeResult picture = allocatePicture(h.width, h.height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.errorCode != kImageOk)
        return picture;
    QImage& image = picture.image;

    ByteReader in(data, kHeaderBytes);
    LineReader lines(in, h.rle);
    std::vector<uint8_t> line(size_t(h.bytesPerLine) * h.planes);
    for (int y = 0; y < h.height; ++y) {
        // A stream that ends before the last line fails the whole decode, and the allocated
        // picture is dropped.
        if (!lines.read(line.data(), int(line.size())))
            return decodeFailure(kImageUnreadable);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint8_t* plane0 = line.data();
        if (h.bitsPerPixel == 8 && h.planes == 1) {
            for (int x = 0; x < h.width; ++x)
                dst[x] = palette256[plane0[x]];
        } else if (h.bitsPerPixel == 8) {
            const uint8_t* r = plane0;
            const uint8_t* g = r + h.bytesPerLine;
            const uint8_t* b = g + h.bytesPerLine;
            const uint8_t* a = withAlpha ? b + h.bytesPerLine : nullptr;
            for (int x = 0; x < h.width; ++x)
                dst[x] = qRgba(r[x], g[x], b[x], a ? a[x] : 255);
        } else if (h.planes == 1) {
            const int bits = h.bitsPerPixel;
            // Pixels are packed most significant bits first: at 2 bits, x = 5 lies in byte 1,
            // shifted right by 8 - 2 × 2 = 4 and masked with 3.
            const int perByte = 8 / bits;
            const int mask = (1 << bits) - 1;
            for (int x = 0; x < h.width; ++x)
                dst[x] = palette16[(plane0[x / perByte] >> (8 - bits * (x % perByte + 1))) & mask];
        } else {
            // 1-bit planes: plane p gives bit p of the colour index.
            for (int x = 0; x < h.width; ++x) {
                int index = 0;
                for (int p = 0; p < h.planes; ++p)
                    index |= ((plane0[p * h.bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << p;
                dst[x] = palette16[index];
            }
        }
    }
    return {image, kImageOk};
}

} // namespace pixora
