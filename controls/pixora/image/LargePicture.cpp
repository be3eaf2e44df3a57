/*
 * Allocates decoder pictures. allocatePicture rejects formats without a pixel size and checks the
 * budget. On Linux, a picture of 8 MiB or more gets memory aligned to 2 MiB with a huge-page hint,
 * freed through a cleanup callback. Elsewhere, or when that path is not taken, QImage allocates
 * the picture itself.
 */
#include "LargePicture.h"

#include "PixelBudget.h"

#include <cstdlib>
#include <limits>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace pixora {

namespace {

constexpr size_t kHugePageBytes = size_t(2) << 20;

void releaseMemory(void* memory) { std::free(memory); }

QImage inHugePages(int width, int height, QImage::Format format, int bitsPerPixel)
{
#ifdef __linux__
    // Rows padded to four bytes, as QImage lays them out itself.
    const size_t rowBytes = ((size_t(width) * size_t(bitsPerPixel) + 31) / 32) * 4;
    const size_t bytes = rowBytes * size_t(height);
    if (bytes >= 4 * kHugePageBytes && rowBytes <= size_t(std::numeric_limits<qsizetype>::max())) {
        // aligned_alloc wants a size that is a multiple of the alignment: 9 MiB rounds up to 10
        // MiB.
        const size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
        if (void* memory = std::aligned_alloc(kHugePageBytes, rounded)) {
            // Only a hint; its result is ignored, and the memory is used whether or not the system
            // grants huge pages.
            madvise(memory, rounded, MADV_HUGEPAGE);
            return QImage(static_cast<uchar*>(memory), width, height, qsizetype(rowBytes), format, releaseMemory,
                          memory);
        }
    }
#endif
    return QImage(width, height, format);
}

} // namespace

DecodeResult allocatePicture(int width, int height, QImage::Format format)
{
    const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    if (bitsPerPixel <= 0)
        return decodeFailure(kImageMemoryError);
    // Bytes per pixel are rounded up, so a 1-bit format counts as one byte.
    if (int code = checkPixelBudget(width, height, (bitsPerPixel + 7) / 8); code != kImageOk)
        return decodeFailure(code);
    QImage picture = inHugePages(width, height, format, bitsPerPixel);
    if (picture.isNull())
        return decodeFailure(kImageMemoryError);
    return {std::move(picture), kImageOk};
}

QImage newPicture(int width, int height, QImage::Format format) { return allocatePicture(width, height, format).image; }

} // namespace pixora
