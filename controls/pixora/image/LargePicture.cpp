#include "LargePicture.h"

#include <cstdlib>
#include <limits>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace pixora {

namespace {

constexpr size_t kHugePageBytes = size_t(2) << 20;

void releaseMemory(void* memory) { std::free(memory); }

} // namespace

QImage newPicture(int width, int height, QImage::Format format)
{
#ifdef __linux__
    const QImage probe(1, 1, format);
    if (width > 0 && height > 0 && !probe.isNull()) {
        // Rows padded to four bytes, as QImage lays them out itself.
        const size_t rowBytes = ((size_t(width) * size_t(probe.depth()) + 31) / 32) * 4;
        const size_t bytes = rowBytes * size_t(height);
        if (bytes >= 4 * kHugePageBytes && rowBytes <= size_t(std::numeric_limits<qsizetype>::max())) {
            const size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
            if (void* memory = std::aligned_alloc(kHugePageBytes, rounded)) {
                madvise(memory, rounded, MADV_HUGEPAGE);
                return QImage(static_cast<uchar*>(memory), width, height, qsizetype(rowBytes), format, releaseMemory,
                              memory);
            }
        }
    }
#endif
    return QImage(width, height, format);
}

} // namespace pixora
