/*
 * Walks a GIF's blocks with a ByteReader to tell whether the first image's data reaches its
 * zero-length terminator. It skips the screen header and global colour table, then each
 * extension's sub-blocks, and then the first image's local table, code size and data. An unknown
 * block or running out of bytes counts as incomplete.
 */
#include "TruncationCheck.h"

#include "ByteReader.h"

namespace pixora {

namespace {

constexpr uint8_t kGifImageDescriptor = 0x2C;
constexpr uint8_t kGifExtension = 0x21;
constexpr uint8_t kGifColourTableFlag = 0x80;

// Skips GIF data sub-blocks up to and including the zero-length terminator.
bool skipSubBlocks(ByteReader& in)
{
    for (;;) {
        const uint8_t length = in.u8();
        if (!in.ok())
            return false;
        if (length == 0)
            return true;
        in.skip(length);
    }
}

qsizetype colourTableBytes(uint8_t flags)
{
    // Size three bits give 2^(n+1) RGB entries: flags 0x87 give 2 << 7 = 256 entries, 768 bytes.
    return (flags & kGifColourTableFlag) ? 3 * (qsizetype(2) << (flags & 0x07)) : 0;
}

} // namespace

bool gifFirstFrameIsComplete(QByteArrayView data)
{
    ByteReader in(data, 10); // signature and logical screen size
    const uint8_t screenFlags = in.u8();
    // Background colour index and pixel aspect ratio.
    in.skip(2 + colourTableBytes(screenFlags));
    while (in.ok()) {
        const uint8_t block = in.u8();
        if (block == kGifExtension) {
            in.skip(1);
            if (!skipSubBlocks(in))
                return false;
        } else if (block == kGifImageDescriptor) {
            // Image left, top, width and height.
            in.skip(8);
            const uint8_t imageFlags = in.u8();
            in.skip(colourTableBytes(imageFlags) + 1); // local colour table, LZW code size
            return in.ok() && skipSubBlocks(in);
        } else {
            return false;
        }
    }
    return false;
}

} // namespace pixora
