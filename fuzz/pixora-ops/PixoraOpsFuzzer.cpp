// Builds a small picture from the input and runs every load operation on it; the reduced picture must keep its
// size and use no more than 256 colour table entries.
#include "ColourReduction.h"
#include "Crop.h"
#include "Orientation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first six bytes choose the picture's shape and the operations, and the rest fills the
    // pixels, so any shorter input is skipped.
    constexpr size_t kHeaderBytes = 6;
    if (size < kHeaderBytes)
        return 0;
    // Each side is 1 to 64 pixels: a byte of 200 gives 1 + 200 % 64 = 9.
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
    const bool alpha = data[2] & 1;
    // Bits 1 and 2 and the value (data[2] >> 3) % 6 - 1, which runs from -1 to 4, build the
    // orientation.
    const pixora::Orientation orientation{bool(data[2] & 2), bool(data[2] & 4), (data[2] >> 3) % 6 - 1};
    // The crop origin runs from -8 to 247, so negative offsets and offsets past the picture are
    // both exercised.
    const int cropX = int(data[3]) - 8, cropY = int(data[4]) - 8;
    // A low value of 3 selects kPaletteKeepColours; 0 to 2 are passed on as they are.
    const int palette = data[5] % 4 == 3 ? pixora::kPaletteKeepColours : data[5] % 4;
    const int dither = (data[5] >> 2) % 4;
    data += kHeaderBytes;
    size -= kHeaderBytes;

    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
            // Pixel bytes are taken four per pixel and wrap around the remaining input. An empty
            // remainder gives all-zero channels.
            const auto byte = [&](size_t i) { return size == 0 ? 0 : data[(at + i) % size]; };
            image.setPixel(x, y, qRgba(byte(0), byte(1), byte(2), alpha ? byte(3) : 255));
        }

    QImage turned = pixora::orient(image, orientation);
    // Orienting may swap width and height, but the pixel count must stay the same.
    if (turned.width() * turned.height() != width * height)
        std::abort();
    const QImage cropped = pixora::cropFrom(turned, cropX, cropY);
    const pixora::ReducedPicture reduced = pixora::reduceColours(cropped, palette, dither);
    if (reduced.failure != pixora::ReducedPicture::kNoFailure || reduced.image.size() != cropped.size())
        std::abort();
    // The 256-entry limit is checked only when colours are actually reduced.
    if (palette != pixora::kPaletteKeepColours && reduced.image.colorCount() > 256)
        std::abort();
    return 0;
}
