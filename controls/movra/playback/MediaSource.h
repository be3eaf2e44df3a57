#pragma once
#include "FfmpegPtr.h"
#include "FileInput.h"
#include "FrameIndex.h"
#include "MediaError.h"

#include <QString>
#include <atomic>
#include <memory>

namespace movra {

// What the control needs to know about an open file, found once at open.
struct MediaInfo {
    FrameIndex frames;
    int64_t durationUs = 0;          // end of the media, counted from the first video frame
    int64_t containerDurationUs = 0; // the container's own figure (0 when it has none)
    int64_t zeroUs = 0;              // stream time of the first video frame (microseconds): media time 0
    int width = 0;
    int height = 0;
    int rotationDegrees = 0;     // clockwise turn the file asks for when showing the picture
    double nominalFrameRate = 0; // the stream's own rate (0 when it states none)
    double frameRate = 0;        // frames per second, the average when the stream states none
    int videoStream = -1;
    int audioStream = -1; // -1 when the file has no sound
    int streamCount = 0;
    // The colours a palettised picture starts with (AVPALETTE_SIZE bytes, as FFmpeg's packets carry
    // them); empty when the picture has no palette. FFmpeg gives them to the first packet it reads
    // only, so playback hands them to the decoder again after every seek.
    QByteArray startPalette;
    bool hasAudio() const { return audioStream >= 0; }
    // Sets the frames and the times that follow from them.
    void setFrames(FrameIndex index);
};

// An open container and the file under it; the file outlives the demuxer that reads it.
struct Container {
    std::unique_ptr<FileInput> input;
    FormatPtr format;
};

struct OpenedMedia {
    MediaError error = MediaError::None;
    MediaInfo info;
    Container container;
    // False when the container has no usable index: the frames known so far are only those its
    // header or first packets gave, and scanFrameIndex must read the file for the rest.
    bool indexComplete = true;
};

// Opens an AVI or MOV file (judged by content: the extension is not trusted), checks that its
// video can be decoded and takes its frames from the container's own index. Reads the headers and
// index only, never the whole file; the container is left ready for playback.
OpenedMedia openMedia(const QString& path);
// The same over an input already open (a file, or a file's bytes in memory); name is only told to
// FFmpeg.
OpenedMedia openMedia(std::unique_ptr<FileInput> input, const QString& name);

// The frames of a file whose container has no usable index, by reading every video packet. Slow
// for a large file: meant for a worker thread, which can stop it early through cancel. Null index
// (count 0) when nothing can be read.
FrameIndex scanFrameIndex(const QString& path, int videoStream, const std::atomic<bool>* cancel = nullptr);

// The facts of openMedia without keeping the container open.
struct ProbeResult {
    MediaError error = MediaError::None;
    MediaInfo info;
};
ProbeResult probeMedia(const QString& path);

// Opens the container of an AVI or MOV file on its own, for tools that read packets themselves.
MediaError openContainer(const QString& path, FormatPtr& format);

// Decoder threads for the picture: one per core. FFmpeg's automatic count is one more than the
// cores, and on a small machine that extra frame in flight only lengthens the catch-up decode
// after a seek.
int videoDecodeThreads();

// Opens a decoder for one stream of an open container.
MediaError openDecoder(const AVFormatContext* format, int stream, int threads, CodecPtr& codec);

} // namespace movra
