#pragma once
#include "FfmpegPtr.h"

#include <QImage>
#include <QSize>

namespace movra {

// Turns decoded pictures into 32-bit RGB images for showing, keeping its scaler between calls.
class PictureConverter {
public:
    // At `size`, or the picture's own size when that is empty; a null image when the picture
    // cannot be converted.
    QImage toImage(const AVFrame* frame, QSize size = {});

private:
    SwsPtr scaler_;
};

} // namespace movra
