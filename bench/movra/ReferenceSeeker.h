#pragma once
#include "FfmpegPtr.h"
#include "PictureConverter.h"

#include <QImage>
#include <QString>

// FFmpeg's accurate seek done in-process, the peer of the control's exact seek: seek the demuxer
// to the keyframe at or before the target stamp, decode and drop every picture before it, and
// convert the target to RGB as the control does. Same decoder threads as the control.
class ReferenceSeeker {
public:
    explicit ReferenceSeeker(const QString& path);
    bool isOpen() const { return codec_ != nullptr; }
    // The picture at a media time (microseconds after the first frame); null when none came.
    QImage seek(int64_t timeUs);

private:
    movra::FormatPtr format_;
    movra::CodecPtr codec_;
    movra::PictureConverter converter_;
    int stream_ = -1;
    int64_t startPts_ = 0;
};
