#pragma once
#include "Pipeline.h"

#include <QByteArray>

namespace movra {

// Reads packets from the container and hands them to the decoders' queues, repositioning on
// every seek. Runs on its own thread until the pipeline quits; it sleeps while the queues are
// full or the file has ended, so a paused or stopped control costs no CPU.
class Demuxer {
public:
    // startPalette: the colours a palettised picture starts with (MediaInfo::startPalette).
    Demuxer(Pipeline& pipeline, AVFormatContext* format, int videoStream, int audioStream,
            QByteArray startPalette = {});
    void run();

private:
    bool queuesFull() const;
    void reposition(int64_t dts);

    Pipeline& p_;
    AVFormatContext* format_;
    int videoStream_;
    int audioStream_;
    QByteArray startPalette_;
};

} // namespace movra
