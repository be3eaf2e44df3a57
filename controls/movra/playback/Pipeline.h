#pragma once
#include "FfmpegPtr.h"
#include "FrameCache.h"
#include "FrameIndex.h"

#include <QImage>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace movra {

// A compressed packet on its way from the demuxer to a decoder. A null packet marks the end
// of the file. The serial is that of the open or seek that produced it.
struct QueuedPacket {
    PacketPtr packet;
    int serial = 0;
};

// A decoded picture waiting to be shown; `end` marks that no more pictures follow.
struct VideoFrame {
    QImage image;
    int frame = 0;
    int64_t timeUs = 0;
    int serial = 0;
    bool end = false;
};

class PacketQueue {
public:
    void push(PacketPtr packet, int serial)
    {
        bytes_ += packet ? packet->size : 0;
        items_.push_back({std::move(packet), serial});
    }
    QueuedPacket pop()
    {
        QueuedPacket item = std::move(items_.front());
        items_.pop_front();
        bytes_ -= item.packet ? item.packet->size : 0;
        return item;
    }
    void clear()
    {
        items_.clear();
        bytes_ = 0;
    }
    bool empty() const { return items_.empty(); }
    int count() const { return int(items_.size()); }
    int64_t bytes() const { return bytes_; }

private:
    std::deque<QueuedPacket> items_;
    int64_t bytes_ = 0;
};

// State shared by the demuxer, the decoders and the presenting side. One mutex guards all of it
// and one condition wakes whoever waits for a change: the rates here are a few hundred events a
// second at most, and a single lock cannot deadlock against itself.
struct Pipeline {
    std::mutex mutex;
    std::condition_variable changed;
    bool quit = false;

    // Bumped by every seek and by close; anything stamped with an older serial is stale.
    int serial = 0;
    bool seekPending = false;
    int64_t seekDts = 0;      // where the demuxer repositions (video stream units)
    int targetFrame = 0;      // first picture the video decoder delivers after the seek
    int seekKeyFrame = 0;     // the frame of the keyframe at seekDts (where output counting starts)
    int keepBefore = 0;       // how many frames before the target to decode in full and cache
    int64_t targetUs = 0;     // sound before this media time is cut away after the seek
    int speedPermille = 1000; // playback rate the sound is resampled for
    // While paused the video decoder stops at the seek target instead of filling the frame queue:
    // a later seek further on then goes on from there rather than from the keyframe.
    bool decodeAhead = true;
    // Set when the picture shown came from the frame cache: the demuxer reads nothing until the next
    // seek, since nobody waits for what it would read.
    bool idle = false;

    // The frames as the decoder numbers them; replaced when a scan of an unindexed file ends.
    std::shared_ptr<const FrameIndex> index = std::make_shared<FrameIndex>();
    // Recently decoded pictures before seek targets.
    FrameCache cache;
    // A picture out of the cache for the video decoder's thread to convert and queue as the answer
    // to the seek of that serial: the conversion of a large picture is kept off the UI thread.
    struct CachedPicture {
        FramePtr picture;
        int frame = 0;
        int serial = 0;
    };
    std::optional<CachedPicture> cachedPicture;
    // Called by the video decoder, without the lock held, after it queued the first picture of a
    // seek while frameWanted is set; it clears frameWanted.
    std::function<void()> frameReady;
    bool frameWanted = false;

    PacketQueue videoPackets;
    PacketQueue audioPackets;
    std::deque<VideoFrame> frames;

    // What was queued for the old position goes when a seek starts (called with the lock held).
    void dropQueued()
    {
        videoPackets.clear();
        audioPackets.clear();
        frames.clear();
    }

    int decodeErrors = 0;    // packets a decoder refused since open
    int picturesDecoded = 0; // pictures the video decoder put out since open
};

} // namespace movra
