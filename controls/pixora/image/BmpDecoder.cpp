#include "BmpDecoder.h"

#include "BmpHeader.h"
#include "BmpRle.h"
#include "ByteReader.h"
#include "ColorProfile.h"
#include "ImageDecoder.h"
#include "LargePicture.h"

#include <bit>

namespace pixora {

namespace {

using bmp::Header;

// One colour channel described by a bit mask, scaled to 8 bits.
struct Channel {
    explicit Channel(uint32_t mask) : shift(mask ? std::countr_zero(mask) : 0), max(mask ? mask >> shift : 0)
    {
        // Channels wider than 8 bits keep their top 8; narrower ones are stretched.
        if (max > 0xFF) {
            const int extra = std::bit_width(max) - 8;
            shift += extra;
            max >>= extra;
        }
    }
    uint8_t operator()(uint32_t pixel) const
    {
        return max ? uint8_t((((pixel >> shift) & max) * 255 + max / 2) / max) : 0;
    }
    int shift;
    uint32_t max;
};

uint32_t readLittleEndian(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

void decodeIndexedRow(const uint8_t* src, const Header& header, QRgb* dst)
{
    const int bits = header.bitsPerPixel;
    const int perByte = 8 / bits;
    const uint8_t valueMask = uint8_t((1 << bits) - 1);
    for (int x = 0; x < header.width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        dst[x] = header.palette[(src[x / perByte] >> shift) & valueMask];
    }
}

void decodeMaskedRow(const uint8_t* src, const Header& header, const Channel (&channels)[4], QRgb* dst)
{
    const int bytes = header.bitsPerPixel / 8;
    const bool alpha = header.masks[3] != 0;
    for (int x = 0; x < header.width; ++x, src += bytes) {
        const uint32_t pixel = readLittleEndian(src, bytes);
        dst[x] = qRgba(channels[0](pixel), channels[1](pixel), channels[2](pixel), alpha ? channels[3](pixel) : 0xFF);
    }
}

void decode24BitRow(const uint8_t* src, int width, QRgb* dst)
{
    for (int x = 0; x < width; ++x, src += 3)
        dst[x] = qRgb(src[2], src[1], src[0]);
}

// RLE codes give at most 255 pixels for two bytes; deltas skip more, but a picture larger
// than this many pixels per byte of data is a damaged header, not a drawing.
constexpr qint64 kMaxPixelsPerRleByte = 4096;

qint64 rowStride(const Header& header) { return ((qint64(header.width) * header.bitsPerPixel + 31) / 32) * 4; }

// Checked before the picture is allocated: a header claiming a huge size over a few bytes
// of data must not cost a gigabyte.
bool dataCanFill(QByteArrayView pixels, const Header& header, bool rle)
{
    const qint64 pixelCount = qint64(header.width) * header.height;
    // Divided rather than multiplied: a header's sides may each be up to the largest int.
    return rle ? pixelCount <= pixels.size() * kMaxPixelsPerRleByte
               : rowStride(header) <= pixels.size() / header.height;
}

int decodeUncompressed(QByteArrayView pixels, const Header& header, QImage& image)
{
    const qint64 stride = rowStride(header);
    const Channel channels[4] = {Channel(header.masks[0]), Channel(header.masks[1]), Channel(header.masks[2]),
                                 Channel(header.masks[3])};
    const auto* base = reinterpret_cast<const uint8_t*>(pixels.data());
    for (int y = 0; y < header.height; ++y) {
        const uint8_t* src = base + stride * (header.topDown ? y : header.height - 1 - y);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (header.bitsPerPixel <= 8)
            decodeIndexedRow(src, header, dst);
        else if (header.bitsPerPixel == 24)
            decode24BitRow(src, header.width, dst);
        else
            decodeMaskedRow(src, header, channels, dst);
    }
    return kImageOk;
}

DecodeResult decodeBitmap(QByteArrayView data, bool hasFileHeader)
{
    Header header;
    if (int code = bmp::readHeader(data, hasFileHeader, header); code != kImageOk)
        return decodeFailure(code);
    const QByteArrayView pixels = data.sliced(header.pixelOffset);
    // An embedded stream is a file of its own format, budget check included.
    if (header.compression == bmp::kJpeg)
        return decodeImageAs(ImageFormat::Jpeg, pixels);
    if (header.compression == bmp::kPng)
        return decodeImageAs(ImageFormat::Png, pixels);

    const bool rle = header.compression == bmp::kRle4 || header.compression == bmp::kRle8;
    const bool alpha = rle || header.masks[3] != 0;
    if (!dataCanFill(pixels, header, rle))
        return decodeFailure(kImageUnreadable);
    DecodeResult picture = allocatePicture(header.width, header.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.errorCode != kImageOk)
        return picture;
    QImage& image = picture.image;
    const int code = rle ? bmp::decodeRle(pixels, header, image) : decodeUncompressed(pixels, header, image);
    if (code != kImageOk)
        return decodeFailure(code);
    convertIccToSrgb(image, header.iccProfile);
    return picture;
}

} // namespace

bool probeBmp(QByteArrayView data) { return data.size() >= 18 && data[0] == 'B' && data[1] == 'M'; }

bool probeHeaderlessDib(QByteArrayView data)
{
    Header header;
    return bmp::readHeader(data, false, header) == kImageOk;
}

std::optional<DeclaredSize> declaredBmpSize(QByteArrayView data)
{
    Header header;
    if (bmp::readHeader(data, probeBmp(data), header) != kImageOk)
        return std::nullopt;
    const QByteArrayView pixels = data.sliced(header.pixelOffset);
    if (header.compression == bmp::kJpeg)
        return formatHandler(ImageFormat::Jpeg).declaredSize(pixels);
    if (header.compression == bmp::kPng)
        return formatHandler(ImageFormat::Png).declaredSize(pixels);
    return DeclaredSize{header.width, header.height};
}

DecodeResult decodeBmp(QByteArrayView data) { return decodeBitmap(data, probeBmp(data)); }

DecodeResult decodeDib(QByteArrayView data) { return decodeBitmap(data, false); }

} // namespace pixora
