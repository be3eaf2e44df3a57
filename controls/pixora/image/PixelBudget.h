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

// Lowers the most pixels checkPixelBudget lets through, for the whole process, before any load starts. The fuzz
// targets do, so that no single input takes seconds; the program keeps the whole budget.
void lowerPixelLimit(qint64 pixels);

// A picture's size as its file's header declares it, read before anything is allocated.
// bytesPerPixel is what decoding holds for each of its pixels: more than the picture's own
// four where a library keeps a wider copy (libwpg's bitmaps).
struct DeclaredSize {
    qint64 width = 0;
    qint64 height = 0;
    qint64 bytesPerPixel = kBytesPerPixel;
};

// The one comparison against the budget, made before a picture is allocated (newPicture)
// and on every declared size: kImageOk for a size we can allocate, kImageUnreadable for an
// empty or negative size, kImageTooLarge for one whose width x height x bytesPerPixel is
// over the budget.
int checkPixelBudget(qint64 width, qint64 height, qint64 bytesPerPixel = kBytesPerPixel);

// Whether a decoder may hold workingBytes beside a picture of pictureBytes: a smaller
// picture leaves more of the budget for the work.
bool fitsBesidePicture(qint64 pictureBytes, qint64 workingBytes);

} // namespace pixora
