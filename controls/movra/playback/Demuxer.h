#pragma once
#include "Pipeline.h"

#include <QByteArray>

namespace movra {

// Reads packets from the container and hands them to the decoders' queues, one per stream,
// repositioning on every seek. It reads on while any stream is short of packets, so the sound
// keeps flowing while the video decoder is behind. Runs on its own thread until the pipeline quits; it sleeps while the
// queues are full or the file has ended, so a paused or stopped control costs no CPU.
class Demuxer {
public:
    // startPalette: the colours a palettised picture starts with (MediaInfo::startPalette).
    Demuxer(Pipeline& pipeline, AVFormatContext* format, int videoStream, int audioStream,
            QByteArray startPalette = {});
    void run();

private:
    // Called with the pipeline locked; may drop video packets the decoder is too far behind to use.
    bool queuesFull();
    int64_t durationUsOf(const AVPacket* packet) const;
    void reposition(int64_t dts);

    Pipeline& p_;
    AVFormatContext* format_;
    int videoStream_;
    int audioStream_;
    QByteArray startPalette_;
};

} // namespace movra
