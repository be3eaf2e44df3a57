#pragma once
#include "ImageDecoder.h"

namespace pixora {

// The settings the image control applies while it loads a file.
struct LoadSettings {
    bool flip = false;      // upside down
    bool reverse = false;   // mirrored left to right
    int rotation = 0;       // 0..3: 0, 90, 180 or 270 degrees
    int cropX = 0;          // the picture keeps what lies right of this column...
    int cropY = 0;          // ...and below this row
    int paletteType = 0;    // colour reduction, 0 = none
    int ditherType = 0;
};

// Decodes a file and applies the load settings: the one road from file to shown picture,
// shared by the control and the command-line tools.
DecodeResult loadPicture(const QString& path, const LoadSettings& settings);

} // namespace pixora
