#pragma once
#include "ImageDecoder.h"

namespace pixora {

// The settings the image control applies while it loads a file.
struct LoadSettings {
    bool flip = false;      // upside down
    bool reverse = false;   // mirrored left to right
};

// Decodes a file and applies the load settings: the one road from file to shown picture,
// shared by the control and the command-line tools.
DecodeResult loadPicture(const QString& path, const LoadSettings& settings);

} // namespace pixora
