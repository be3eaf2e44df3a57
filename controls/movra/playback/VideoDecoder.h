#pragma once
#include "FrameIndex.h"
#include "PictureConverter.h"
#include "Pipeline.h"

namespace movra {

// Decodes the video packets into pictures for the frame queue, converting each at the size it is
// painted at, on FFmpeg's frame and slice threads. After a seek it decodes from the
// keyframe and throws away every picture before the target, so the first picture delivered is
// exactly the frame asked for; the last pictures before the target go to the frame cache. Runs on
// its own thread; sleeps while the frame queue is full.
class VideoDecoder {
public:
    // The queue holds a few pictures: enough to ride out a slow frame, small enough that a seek
    // throws little work away.
    static constexpr int kMaxQueuedFrames = 3;

    VideoDecoder(Pipeline& pipeline, AVCodecContext* codec);
    void run();

private:
    // Called with the pipeline locked when the first packet of a new open or seek arrives.
    void startSerial(int serial);
    void decodePacket(AVPacket* packet, int serial);
    // Which frame a picture the decoder put out is.
    int frameOf(const AVFrame* picture);
    // When the picture of a frame is over: the next one's start.
    int64_t endUsOf(int frame) const;
    // Converts and queues one picture, or lets it go when it is already late; false when a seek
    // or close made it stale meanwhile.
    bool deliver(AVFrame* picture, int frame, int serial);
    // Queues a picture or the end marker, telling a waiting seek about it.
    bool queue(VideoFrame item);

    Pipeline& p_;
    AVCodecContext* codec_;
    std::shared_ptr<const FrameIndex> index_;
    PictureConverter converter_;
    FramePtr decoded_;
    FramePtr held_; // last picture before the target, shown if the target never comes
    int heldFrame_ = 0;
    int decoderSerial_ = -1;
    int targetFrame_ = 0;
    bool delivered_ = false;
    int64_t lateUs_ = 0;      // how late the last picture was: far behind, frames nothing refers to are skipped
    int64_t deliveredUs_ = 0; // time of the last picture queued
    int lastFrame_ = -1;
    int nextOutput_ = 0; // the frame the decoder's next picture is, where streams have no stamps
    int keepBefore_ = 0;
    int keptSpan_ = 0; // how many frames before the target go to the cache (Pipeline::keepBefore, within its memory)
    // Where the decoder stands since it last started at a keyframe: that keyframe's decode stamp,
    // the packets given to it since, whether it was told the file ended; and how many packets of
    // a seek that goes on from there it already has.
    int64_t keyframeDts_ = AV_NOPTS_VALUE;
    int packetsSent_ = 0;
    bool drained_ = false;
    int packetsToPass_ = 0;
};

} // namespace movra
