#pragma once
#include "ImageDecoder.h"
#include "Palettes.h"

namespace pixora {

// The settings the image control applies while it loads a file.
struct LoadSettings {
    // The file's picture is mirrored first, then turned clockwise (see Orientation.h).
    bool flip = false;    // upside down
    bool reverse = false; // mirrored left to right
    int rotation = 0;     // 0..3: 0, 90, 180 or 270 degrees clockwise
    // Then cropped: the picture keeps this column and row and what lies right of and below them; a position
    // outside the turned picture keeps all of it.
    int cropX = 0;
    int cropY = 0;
    // Then reduced to at most 256 colours: kPaletteOptimized, kPaletteFixed or kPaletteGrayscale with
    // kDitherNone, kDitherFloydSteinberg or kDitherOrdered. A new control keeps the file's colours.
    int paletteType = kPaletteKeepColours;
    int ditherType = kDitherNone;
};

// Decodes a file and applies the load settings: the one road from file to shown picture,
// shared by the control and the command-line tools.
DecodeResult loadPicture(const QString& path, const LoadSettings& settings);

} // namespace pixora
