#pragma once
#include "DecodeResult.h"

namespace pixora {

// The most pixel memory one picture may take, checked from the declared size before any
// decoder allocates: a hostile header must not be able to make us ask for gigabytes.
inline constexpr qint64 kPixelBudgetBytes = qint64(1) << 30;
inline constexpr qint64 kBytesPerPixel = 4;

// kImageOk for a size we can allocate, kImageUnreadable for an empty or negative size,
// kImageTooLarge for one over the budget.
inline int checkPixelBudget(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return kImageUnreadable;
    if (width > kPixelBudgetBytes || height > kPixelBudgetBytes
        || width * height > kPixelBudgetBytes / kBytesPerPixel)
        return kImageTooLarge;
    return kImageOk;
}

} // namespace pixora
