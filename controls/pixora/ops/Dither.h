#pragma once
#include "Palettes.h"

#include <QImage>
#include <QList>

namespace pixora {

// Draws the picture with the colours of a palette (1 to 255 opaque colours when the picture has see-through
// pixels, else 1 to 256) and returns an 8-bit indexed picture:
// - kDitherNone: each pixel takes its nearest palette colour;
// - kDitherFloydSteinberg: error diffusion (7/16 ahead, 3/16, 5/16, 1/16 on the next row), rows walked
//   alternately left-to-right and right-to-left so the error does not drift to one side;
// - kDitherOrdered: an 8×8 Bayer threshold, orderedSpreadLevels wide, added to each channel before the lookup.
// Pixels with alpha below 128 take an extra fully transparent entry at the end of the colour table and pass no
// error on. Returns a null image when there is no memory for the result.
QImage ditherToPalette(const QImage& image, const QList<QRgb>& palette, int ditherType, int orderedSpreadLevels);

} // namespace pixora
