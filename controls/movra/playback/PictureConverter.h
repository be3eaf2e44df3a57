#pragma once
#include "FfmpegPtr.h"

#include <QImage>

namespace movra {

// Turns decoded pictures into 32-bit RGB images for showing, keeping its scaler between calls.
class PictureConverter {
public:
    // A null image when the picture cannot be converted.
    QImage toImage(const AVFrame* frame);

private:
    SwsPtr scaler_;
};

} // namespace movra
