#pragma once
#include "MediaError.h"

#include <QByteArrayView>

// Opens a video file's bytes through the control's own opening path (FFmpeg reading them from
// memory, then the frame index) and decodes as playback starts: the first picture, then a seek to
// the middle. What the video fuzz target runs, and the replay of what it kept.
struct VideoOpenCheck {
    movra::MediaError error = movra::MediaError::None;
    int frames = 0;       // in the index
    int pictures = 0;     // pictures decoded and converted
};

VideoOpenCheck openVideoBytes(QByteArrayView bytes);
