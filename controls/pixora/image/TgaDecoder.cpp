/*
 * Decodes Truevision TGA files. readHeader validates the fixed 18-byte header, and both the probe
 * and the declared-size query rely on it alone because the format has no magic number. decodeTga
 * skips the ID field, builds any colour map, checks that the remaining bytes can hold the pixels,
 * then pulls pixels through PixelStream, which hides raw versus RLE storage, and places each one
 * by the descriptor's origin bits. Whether the picture keeps its alpha is settled only after every
 * pixel is written.
 */
#include "TgaDecoder.h"

#include "ByteReader.h"
#include "LargePicture.h"
#include "PixelBudget.h"

#include <QImage>
#include <QList>

namespace pixora {

namespace {

constexpr qsizetype kHeaderBytes = 18;
// An RLE packet's 7-bit count plus one covers at most 128 pixels, which bounds how many pixels the
// remaining bytes can yield.
constexpr qint64 kMaxPixelsPerPacket = 128;

enum ImageType : uint8_t {
    kColourMapped = 1,
    kTrueColour = 2,
    kGrey = 3,
    kRleFlag = 8,
};

struct Header {
    uint8_t idBytes = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    int width = 0;
    int height = 0;
    uint8_t pixelBits = 0;
    uint8_t descriptor = 0;

    // The low two bits pick the type (1 mapped, 2 true colour, 3 grey) and bit 3 marks RLE, so 9
    // to 11 are the RLE forms of 1 to 3.
    uint8_t baseType() const { return imageType & ~kRleFlag; }
    bool rle() const { return imageType & kRleFlag; }
    // Descriptor bit 4 flips columns, bit 5 flips rows, and the low four bits count alpha bits;
    // readHeader refuses bits 6 and 7.
    bool rightToLeft() const { return descriptor & 0x10; }
    bool topToBottom() const { return descriptor & 0x20; }
    int alphaBits() const { return descriptor & 0x0F; }
};

bool readHeader(QByteArrayView data, Header& h)
{
    ByteReader in(data);
    h.idBytes = in.u8();
    h.colourMapType = in.u8();
    h.imageType = in.u8();
    h.mapFirst = in.u16();
    h.mapLength = in.u16();
    h.mapEntryBits = in.u8();
    in.skip(4); // origin on screen: nothing to do with the picture
    h.width = in.u16();
    h.height = in.u16();
    h.pixelBits = in.u8();
    h.descriptor = in.u8();
    // Fewer than 18 bytes makes the reader fail, which rejects the header.
    if (!in.ok() || h.colourMapType > 1 || (h.descriptor & 0xC0))
        return false;
    const uint8_t type = h.baseType();
    // Any bit besides RLE and the two type bits is refused, as is base type 0: 10 passes as RLE
    // true colour, 32 fails.
    if ((h.imageType & ~(kRleFlag | 3)) || type == 0)
        return false;
    if (h.colourMapType == 1 && h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24 &&
        h.mapEntryBits != 32)
        return false;
    switch (type) {
    // A mapped picture needs a colour map; grey and true-colour ones may carry one, which is read
    // but never looked up.
    case kColourMapped: return h.colourMapType == 1 && (h.pixelBits == 8 || h.pixelBits == 16);
    case kTrueColour: return h.pixelBits == 15 || h.pixelBits == 16 || h.pixelBits == 24 || h.pixelBits == 32;
    case kGrey: return h.pixelBits == 8 || h.pixelBits == 16;
    }
    return false;
}

QRgb fromFiveBitChannels(uint32_t value, bool useAttributeBit)
{
    // Five bits widen to eight with rounding: 31 gives 255, and 16 gives (4080 + 15) / 31 = 132.
    auto scale = [](uint32_t v) { return int(((v & 0x1F) * 255 + 15) / 31); };
    return qRgba(scale(value >> 10), scale(value >> 5), scale(value),
                 useAttributeBit ? ((value & 0x8000) ? 255 : 0) : 255);
}

// One stored pixel or colour-map entry of the given width, as a colour.
QRgb colourFrom(const uint8_t* p, int bits, bool grey, bool alpha)
{
    if (grey)
        return bits == 8 ? qRgb(p[0], p[0], p[0]) : qRgba(p[0], p[0], p[0], alpha ? p[1] : 255);
    switch (bits) {
    case 15:
    case 16: return fromFiveBitChannels(p[0] | (p[1] << 8), alpha);
    // Stored bytes run blue, green, red; the default case is 32 bits with alpha in the fourth
    // byte.
    case 24: return qRgb(p[2], p[1], p[0]);
    default: return qRgba(p[2], p[1], p[0], alpha ? p[3] : 255);
    }
}

// Reads pixels in file order, raw or from RLE packets that may cross rows.
class PixelStream {
public:
    PixelStream(ByteReader& in, const Header& h) : in_(in), rle_(h.rle()), bytes_((h.pixelBits + 7) / 8) {}

    const uint8_t* next()
    {
        if (!rle_)
            return in_.bytes(bytes_);
        // A packet byte's low seven bits plus one give its pixel count; a set high bit repeats one
        // stored pixel, otherwise that many literal pixels follow. 0x83 repeats the next pixel
        // four times.
        if (left_ == 0) {
            const uint8_t packet = in_.u8();
            left_ = (packet & 0x7F) + 1;
            repeat_ = packet & 0x80;
            if (repeat_)
                current_ = in_.bytes(bytes_);
        }
        --left_;
        // decodeTga treats a null pointer here as the data running out.
        return repeat_ ? current_ : in_.bytes(bytes_);
    }

private:
    ByteReader& in_;
    bool rle_;
    int bytes_;
    int left_ = 0;
    bool repeat_ = false;
    const uint8_t* current_ = nullptr;
};

// Alpha bits that are all zero mean "no alpha" in practice: showing the picture
// invisible would be wrong.
void makeOpaqueIfAlphaUnused(QImage& image)
{
    // The first pass only looks, so the image changes only when every alpha is zero.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0)
                return;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    // Every alpha is now 255, so the same bytes are relabelled as RGB32 without conversion.
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

} // namespace

bool probeTga(QByteArrayView data)
{
    Header h;
    return readHeader(data, h);
}

std::optional<DeclaredSize> declaredTgaSize(QByteArrayView data)
{
    Header h;
    if (!readHeader(data, h))
        return std::nullopt;
    return DeclaredSize{h.width, h.height};
}

DecodeResult decodeTga(QByteArrayView data)
{
    Header h;
    if (!readHeader(data, h))
        return decodeFailure(kImageUnreadable);
    ByteReader in(data, kHeaderBytes);
    in.skip(h.idBytes);

    QList<QRgb> colourMap;
    if (h.colourMapType == 1) {
        const int entryBytes = (h.mapEntryBits + 7) / 8;
        // Entries take whole bytes, so a 15-bit entry takes two.
        const uint8_t* map = in.bytes(qsizetype(h.mapLength) * entryBytes);
        if (!map)
            return decodeFailure(kImageUnreadable);
        colourMap.reserve(h.mapLength);
        // Only 32-bit entries carry alpha; a 16-bit entry's attribute bit is ignored.
        for (int i = 0; i < h.mapLength; ++i)
            colourMap.append(colourFrom(map + i * entryBytes, h.mapEntryBits, false, h.mapEntryBits == 32));
    }
    const bool mapped = h.baseType() == kColourMapped;
    const bool grey = h.baseType() == kGrey;
    // Raw data must all be there, and RLE data can hold at most 128 pixels a packet;
    // checked before allocating, so a huge header over a few bytes costs nothing.
    const qint64 pixelCount = qint64(h.width) * h.height;
    const qint64 pixelBytes = (h.pixelBits + 7) / 8;
    // With 3-byte pixels and 40 bytes left, RLE can yield at most 40 / 4 * 128 + 128 = 1408
    // pixels, since each packet needs a header byte and one pixel; raw data must hold exactly
    // width x height x bytes.
    if (h.rle() ? pixelCount > in.remaining() / (1 + pixelBytes) * kMaxPixelsPerPacket + kMaxPixelsPerPacket
                : in.remaining() < pixelCount * pixelBytes)
        return decodeFailure(kImageUnreadable);

    // 32-bit and grey+alpha pixels carry alpha whatever the descriptor says (writers often
    // leave its count 0); a 16-bit pixel's attribute bit is alpha only when declared so.
    const bool storedAlpha =
        !mapped && (h.pixelBits == 32 || (grey && h.pixelBits == 16) || (h.pixelBits == 16 && h.alphaBits() > 0));
    DecodeResult picture = allocatePicture(h.width, h.height, QImage::Format_ARGB32);
    if (picture.errorCode != kImageOk)
        return picture;
    QImage& image = picture.image;
    PixelStream pixels(in, h);
    for (int row = 0; row < h.height; ++row) {
        // Without the top-to-bottom bit, the bottom row is stored first, so file row 0 lands on
        // the last scanline.
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(h.topToBottom() ? row : h.height - 1 - row));
        for (int col = 0; col < h.width; ++col) {
            const uint8_t* p = pixels.next();
            if (!p)
                return decodeFailure(kImageUnreadable);
            QRgb colour;
            if (mapped) {
                // Indices count from mapFirst: with mapFirst 16, a stored 20 takes entry 4, and
                // one outside the map gives black rather than failing.
                const int index = (h.pixelBits == 8 ? p[0] : p[0] | (p[1] << 8)) - h.mapFirst;
                colour = index >= 0 && index < colourMap.size() ? colourMap[index] : qRgb(0, 0, 0);
            } else {
                colour = colourFrom(p, h.pixelBits, grey, storedAlpha);
            }
            dst[h.rightToLeft() ? h.width - 1 - col : col] = colour;
        }
    }
    // A lone attribute bit that is never set does not mean "invisible".
    if (storedAlpha && h.pixelBits == 16 && !grey)
        makeOpaqueIfAlphaUnused(image);
    else if (!storedAlpha && !(mapped && h.mapEntryBits == 32))
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return {image, kImageOk};
}

} // namespace pixora
