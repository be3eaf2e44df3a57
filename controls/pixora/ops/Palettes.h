#pragma once
#include <QImage>
#include <QList>

namespace pixora {

// Colour reduction codes as the control stores them; any other palette code keeps the picture's colours.
enum PaletteType : int { kPaletteOptimized = 0, kPaletteFixed = 1, kPaletteGrayscale = 2 };
enum DitherType : int { kDitherNone = 0, kDitherFloydSteinberg = 1, kDitherOrdered = 2 };
constexpr int kPaletteKeepColours = -1;

constexpr int kMaxPaletteColours = 256;
constexpr int kFixedLevelsPerChannel = 6; // the 216-colour cube: levels 0, 51, 102, 153, 204, 255

// The standard uniform palette: red, green and blue each in six even steps, blue varying fastest.
QList<QRgb> fixedPalette();

// 256 greys from black to white, index = grey level.
QList<QRgb> grayscalePalette();

} // namespace pixora
