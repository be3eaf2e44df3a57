#pragma once
#include "DecodeResult.h"

namespace pixora {

// The most pixel memory one picture may take, checked from the declared size before any
// decoder allocates: a hostile header must not be able to make us ask for gigabytes.
inline constexpr qint64 kPixelBudgetBytes = qint64(1) << 30;
inline constexpr qint64 kBytesPerPixel = 4;
// What a decoder may hold beside the picture (a progressive JPEG's coefficients, bands of
// rows being turned), so that the peak of a load stays near the budget, not a multiple of it.
inline constexpr qint64 kDecoderWorkingBytes = qint64(256) << 20;

namespace detail {
inline qint64 pixelLimit = kPixelBudgetBytes / kBytesPerPixel;
}
// Lowers the most pixels checkPixelBudget lets through, for the whole process, before any load starts. The fuzz
// targets do, so that no single input takes seconds; the program keeps the whole budget.
inline void lowerPixelLimit(qint64 pixels) { detail::pixelLimit = qMin(pixels, detail::pixelLimit); }

// A picture's size as its file's header declares it, read before anything is allocated.
struct DeclaredSize {
    qint64 width = 0;
    qint64 height = 0;
};

// kImageOk for a size we can allocate, kImageUnreadable for an empty or negative size,
// kImageTooLarge for one over the budget.
inline int checkPixelBudget(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return kImageUnreadable;
    if (width > kPixelBudgetBytes || height > kPixelBudgetBytes || width * height > detail::pixelLimit)
        return kImageTooLarge;
    return kImageOk;
}

} // namespace pixora
