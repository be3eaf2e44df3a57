#pragma once
#include "FfmpegPtr.h"
#include "FrameCache.h"
#include "FrameIndex.h"
#include "TimeSource.h"

#include <QImage>
#include <QSize>
#include <algorithm>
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
    int64_t durationUs = 0;
};

// A decoded picture waiting to be shown; `end` marks that no more pictures follow. It comes
// converted at the size it is painted at, and as decoded for a full-size copy on request.
struct VideoFrame {
    FramePtr picture;
    QImage screen;
    int frame = 0;
    int64_t timeUs = 0;
    int serial = 0;
    bool end = false;
};

// One stream's packets between the demuxer and its decoder, measured in bytes and in the media
// time they carry (the sum of the packets' durations; 0 where the container stores none).
class PacketQueue {
public:
    void push(PacketPtr packet, int serial, int64_t durationUs)
    {
        bytes_ += packet ? packet->size : 0;
        durationUs_ += durationUs;
        items_.push_back({std::move(packet), serial, durationUs});
    }
    QueuedPacket pop()
    {
        QueuedPacket item = std::move(items_.front());
        items_.pop_front();
        bytes_ -= item.packet ? item.packet->size : 0;
        durationUs_ -= item.durationUs;
        return item;
    }
    // Drops the packets before the next keyframe; false when there is no keyframe to go on from.
    bool dropBeforeNextKey()
    {
        auto key = std::find_if(items_.begin() + (items_.empty() ? 0 : 1), items_.end(), [](const QueuedPacket& item) {
            return item.packet && (item.packet->flags & AV_PKT_FLAG_KEY);
        });
        if (key == items_.end())
            return false;
        while (items_.begin() != key)
            pop();
        return true;
    }
    void clear()
    {
        items_.clear();
        bytes_ = 0;
        durationUs_ = 0;
    }
    bool empty() const { return items_.empty(); }
    int count() const { return int(items_.size()); }
    int64_t bytes() const { return bytes_; }
    int64_t durationUs() const { return durationUs_; }

private:
    std::deque<QueuedPacket> items_;
    int64_t bytes_ = 0;
    int64_t durationUs_ = 0;
};

// The presenting side's clock as the video decoder sees it, to tell a picture that is already
// late: media time at a moment of the time source, moving on at the rate while running.
struct ClockReading {
    int64_t mediaUs = 0;
    int64_t atUs = 0;
    double rate = 1.0;
    bool running = false;

    int64_t nowUs(const TimeSource& time) const
    {
        return running ? mediaUs + int64_t(double(time.nowUs() - atUs) * rate) : mediaUs;
    }
};

// State shared by the threads of one open file. Who owns what:
//   the UI thread (Player)   writes the seek fields (serial ... targetUs), speedPermille,
//                            decodeAhead, idle, index, cachedPicture, frameReady, clock, screenSize;
//                            takes pictures from `frames`; empties every queue when a seek begins;
//   the demuxer thread       fills videoPackets and audioPackets (and may shorten videoPackets);
//   the video decoder thread empties videoPackets, fills `frames` and `cache`, counts pictures;
//   the audio decoder thread empties audioPackets and fills the AudioRing it is given;
//   the sound output thread  empties the AudioRing (through SoundFeed).
// `mutex` guards every field here and the AudioRing; `cache` has a mutex of its own, since the UI
// thread reads it without waiting behind a decoder; `time` is fixed. Nobody holds `mutex` while
// decoding, converting, reading the file or calling out. One condition, `changed`, wakes whoever
// waits for a change (room in a queue, a packet, a picture, a seek): the rates are a few hundred
// events a second at most, and a single lock cannot deadlock against itself.
// Teardown (Player::close): quit is set, the sound output goes on the UI thread, then on a thread
// of their own the four threads are joined and the decoders, feed, ring, this state, the codecs,
// the format context and last the file under it are freed.
struct Pipeline {
    explicit Pipeline(const TimeSource& time) : time(time) {}
    const TimeSource& time;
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

    // Set by the presenting side while playing; pictures already late by it are dropped unconverted.
    ClockReading clock;
    // The size the decoded picture (as stored, before any turn) is painted at; empty: its own size.
    QSize screenSize;

    int decodeErrors = 0;    // packets a decoder refused since open
    int picturesDecoded = 0; // pictures the video decoder put out since open
    int lateDropped = 0;     // pictures the video decoder let go unconverted, already late
};

} // namespace movra
