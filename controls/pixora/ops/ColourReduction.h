#pragma once
#include "Palettes.h"

#include <QImage>

namespace pixora {

struct ReducedPicture {
    enum Failure { kNoFailure, kPaletteFailed, kDitherFailed };
    QImage image; // 8-bit indexed with at most 256 colours, or the picture unchanged for kPaletteKeepColours
    Failure failure = kNoFailure;
};

// Reduces the picture to at most 256 colours:
// - kPaletteOptimized: an adaptive palette for this picture, then the chosen dithering;
// - kPaletteFixed: the 216-colour uniform cube, then the chosen dithering;
// - kPaletteGrayscale: 256 grey levels of the picture's luminance (sRGB primaries, weighed in linear light);
//   every grey has its own entry, so there is nothing left to dither.
// Any other palette code keeps the picture as it is; any dither code other than 1 and 2 means none.
ReducedPicture reduceColours(const QImage& image, int paletteType, int ditherType);

// The luminance grey of an sRGB colour, 0..255: the channels are taken to linear light, weighed
// 0.2126 / 0.7152 / 0.0722 and taken back, so a grey stays the same grey.
int luminanceGrey(int red, int green, int blue);

} // namespace pixora
