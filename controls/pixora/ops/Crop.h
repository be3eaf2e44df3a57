#pragma once
#include <QImage>

namespace pixora {

// Keeps the part of the picture from column x and row y to its right and bottom edges, pixel for pixel.
// The position must lie inside the picture (0 <= x < width and 0 <= y < height), the same test the Crop window
// makes; a position outside it (left over from a larger picture, or negative) keeps the whole picture, so a
// crop can never leave an empty picture. Returns a null image only when there is no memory for the copy.
QImage cropFrom(const QImage& image, int x, int y);

} // namespace pixora
