#pragma once
#include "FfmpegPtr.h"
#include "FrameIndex.h"
#include "MediaError.h"

#include <QString>

namespace movra {

// What the control needs to know about an open file, found once at open.
struct MediaInfo {
    FrameIndex frames;
    int64_t durationUs = 0;     // end of the media, counted from the first video frame
    int64_t zeroUs = 0;         // stream time of the first video frame (microseconds): media time 0
    int width = 0;
    int height = 0;
    int rotationDegrees = 0;    // clockwise turn the file asks for when showing the picture
    double frameRate = 0;       // nominal frames per second
    int videoStream = -1;
    int audioStream = -1;       // -1 when the file has no sound
    int streamCount = 0;
    bool hasAudio() const { return audioStream >= 0; }
};

struct ProbeResult {
    MediaError error = MediaError::None;
    MediaInfo info;
};

// Opens the container of an AVI or MOV file, judged by content (the extension is not trusted).
MediaError openContainer(const QString& path, FormatPtr& format);

// Opens a file, checks that its video can be decoded and indexes every video frame.
ProbeResult probeMedia(const QString& path);

// Decoder threads for the picture: one per core. FFmpeg's automatic count is one more than the
// cores, and on a small machine that extra frame in flight only lengthens the catch-up decode
// after a seek.
int videoDecodeThreads();

// Opens a decoder for one stream of an open container.
MediaError openDecoder(const AVFormatContext* format, int stream, int threads, CodecPtr& codec);

} // namespace movra
