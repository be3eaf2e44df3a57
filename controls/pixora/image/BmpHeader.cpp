/*
 * Reads the optional 14-byte file header and an info header of any supported size, fills the
 * caller's Header and returns kImageOk or kImageUnreadable at the first failed check, so Header
 * may be partly filled on failure. A short info header is copied into a zero-padded buffer so that
 * one fixed sequence of field reads serves every version. After the sizes and depth are checked,
 * it reads bit-field masks, the colour table and an embedded profile. It also works out where the
 * pixel data begins.
 */
#include "BmpHeader.h"

#include "ByteReader.h"
#include "DecodeResult.h"

#include <climits>

namespace pixora::bmp {

namespace {

constexpr qsizetype kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kLargestHeaderBytes = 124;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kProfileEmbedded = 0x4D424544; // 'MBED'

bool validBitsPerPixel(int bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool compressionFits(uint32_t compression, int bits)
{
    switch (compression) {
    case kRgb: return true;
    case kRle8: return bits == 8;
    case kRle4: return bits == 4;
    case kBitFields:
    case kAlphaBitFields: return bits == 16 || bits == 32;
    case kJpeg:
    case kPng: return true;
    default: return false;
    }
}

// Used only for uncompressed pictures: 16 bits get 5-5-5 masks and the rest get 8-8-8; a zero
// alpha mask makes a 32-bit pixel's fourth byte ignored, so the pixel is opaque.
void setDefaultMasks(Header& header)
{
    if (header.bitsPerPixel == 16) {
        header.masks[0] = 0x7C00;
        header.masks[1] = 0x03E0;
        header.masks[2] = 0x001F;
    } else {
        header.masks[0] = 0xFF0000;
        header.masks[1] = 0x00FF00;
        header.masks[2] = 0x0000FF;
    }
    header.masks[3] = 0;
}

} // namespace

int readHeader(QByteArrayView data, bool hasFileHeader, Header& header)
{
    const qsizetype infoStart = hasFileHeader ? kFileHeaderBytes : 0;
    ByteReader file(data);
    uint32_t declaredPixelOffset = 0;
    if (hasFileHeader) {
        // The pixel offset sits at byte 10 of the file header, after the signature, file size and
        // reserved fields.
        file.skip(10);
        declaredPixelOffset = file.u32();
    }
    const uint32_t infoBytes = file.u32();
    // Only 12 (the core header) or 16 to 124 bytes are accepted; for example, 14 or 200 is
    // refused.
    if (!file.ok() || (infoBytes != kCoreHeaderBytes && (infoBytes < 16 || infoBytes > kLargestHeaderBytes)))
        return kImageUnreadable;
    // The size field itself is already consumed, hence the 4 bytes less.
    const uint8_t* infoData = file.bytes(infoBytes - 4);
    if (!infoData)
        return kImageUnreadable;

    // Fields beyond a short header read as zero, which is what they mean when absent.
    QByteArray info(reinterpret_cast<const char*>(infoData), infoBytes - 4);
    info.resize(kLargestHeaderBytes - 4, '\0');
    ByteReader fields(info);
    qint64 width = 0;
    qint64 height = 0;
    // The core header stores an unsigned 16-bit width and a signed 16-bit height; later headers
    // store both as signed 32-bit values.
    if (infoBytes == kCoreHeaderBytes) {
        width = fields.u16();
        height = fields.s16();
    } else {
        width = fields.s32();
        height = fields.s32();
    }
    fields.u16(); // planes: some writers put junk here; nothing depends on it
    header.bitsPerPixel = fields.u16();
    header.compression = fields.u32();
    fields.skip(12); // image size, resolution
    const uint32_t coloursUsed = fields.u32();
    fields.skip(4);
    for (uint32_t& mask : header.masks)
        mask = fields.u32();
    const uint32_t colourSpaceType = fields.u32();
    fields.skip(36 + 12 + 4); // end points, gamma, intent
    const uint32_t profileOffset = fields.u32();
    const uint32_t profileBytes = fields.u32();

    // A negative height marks top-down rows: -100 gives topDown true and height 100. A negative
    // width stays negative and is refused below.
    header.topDown = height < 0;
    // Sizes beyond an int are far over the pixel budget, which refuses them.
    header.height = int(qMin<qint64>(std::abs(height), INT_MAX));
    header.width = int(qMin<qint64>(width, INT_MAX));
    // An embedded JPEG or PNG stream carries its own size and depth.
    if (header.compression == kJpeg || header.compression == kPng) {
        header.pixelOffset = declaredPixelOffset;
        // Without a file header the declared offset is 0, so an embedded stream is accepted only
        // in a file that has one.
        return header.pixelOffset > 0 && header.pixelOffset < data.size() ? kImageOk : kImageUnreadable;
    }
    if (!validBitsPerPixel(header.bitsPerPixel) || !compressionFits(header.compression, header.bitsPerPixel))
        return kImageUnreadable;
    // OS/2 2.x headers use compression 3 for Huffman 1-D, which only 1-bit pictures carry.
    if (infoBytes > kInfoHeaderBytes && infoBytes < 108 && infoBytes != 52 && infoBytes != 56 &&
        header.compression == kBitFields)
        return kImageUnreadable;
    if (header.width <= 0 || header.height <= 0)
        return kImageUnreadable;
    // RLE data is drawn bottom-up only, so a top-down RLE header is refused.
    if (header.topDown && (header.compression == kRle4 || header.compression == kRle8))
        return kImageUnreadable;

    if (header.compression == kRgb)
        setDefaultMasks(header);
    if (infoBytes == kInfoHeaderBytes && (header.compression == kBitFields || header.compression == kAlphaBitFields)) {
        const int maskCount = header.compression == kAlphaBitFields ? 4 : 3;
        for (int i = 0; i < 4; ++i)
            header.masks[i] = i < maskCount ? file.u32() : 0;
        if (!file.ok())
            return kImageUnreadable;
    }

    // Colour table: at most 1 << bits entries are meaningful. A larger count is tolerated
    // when the table really is there in front of the pixels, and refused otherwise.
    const qsizetype paletteStart = file.pos();
    // Core-header entries are 3 bytes, blue-green-red; later ones add a fourth byte that is
    // ignored.
    const int entryBytes = infoBytes == kCoreHeaderBytes ? 3 : 4;
    qsizetype paletteEnd = paletteStart;
    if (header.bitsPerPixel <= 8) {
        const qint64 fullCount = qint64(1) << header.bitsPerPixel;
        qint64 declared = coloursUsed == 0 ? fullCount : coloursUsed;
        // Room ends at the declared pixel offset when it lies past the table start, else at the
        // end of the data. Example: 8 bits, 300 colours used, 4-byte entries: 1200 bytes of room
        // are needed, then the count drops to 256.
        const qint64 tableEnd =
            declaredPixelOffset > paletteStart ? qMin<qint64>(declaredPixelOffset, data.size()) : data.size();
        const qint64 room = tableEnd - paletteStart;
        if (declared > fullCount) {
            if (declared * entryBytes > room)
                return kImageUnreadable;
            declared = fullCount;
        }
        const qint64 count = qMin(declared, qMax<qint64>(room, 0) / entryBytes);
        if (count <= 0)
            return kImageUnreadable;
        // The table always has 2^bits entries, so any index in the pixels is in range; entries
        // past a short table stay black.
        header.palette.resize(fullCount, qRgb(0, 0, 0));
        for (qint64 i = 0; i < count; ++i) {
            const uint8_t* entry = file.bytes(entryBytes);
            if (!entry)
                return kImageUnreadable;
            header.palette[i] = qRgb(entry[2], entry[1], entry[0]);
        }
        paletteEnd = file.pos();
    }
    // An offset that points into the table or past the data is replaced by the table's end.
    header.pixelOffset = declaredPixelOffset >= paletteEnd && declaredPixelOffset < data.size()
                             ? qsizetype(declaredPixelOffset)
                             : paletteEnd;
    if (header.pixelOffset >= data.size())
        return kImageUnreadable;

    if (colourSpaceType == kProfileEmbedded && infoBytes == kLargestHeaderBytes) {
        // The profile offset counts from the start of the info header; a profile that does not fit
        // in the data is dropped and the picture still decodes.
        const qint64 start = infoStart + qint64(profileOffset);
        if (start + qint64(profileBytes) <= data.size())
            header.iccProfile = data.sliced(start, profileBytes).toByteArray();
    }
    return kImageOk;
}

} // namespace pixora::bmp
