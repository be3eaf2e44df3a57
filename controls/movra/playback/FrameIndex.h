#pragma once
#include <cstdint>
#include <vector>

namespace movra {

// Presentation times of every video frame in a file, found by reading the packets once at open.
// It makes frame numbers exact for variable frame rates and B-frames, and tells a seek which
// keyframe to start decoding from.
class FrameIndex {
public:
    struct Packet {
        int64_t pts;   // presentation stamp in stream units (the decode stamp when none is stored)
        int64_t dts;   // decode stamp in stream units (the presentation stamp when none is stored)
        bool key;
    };

    // timeBaseNum/timeBaseDen is the stream's time base; packets arrive in file order.
    FrameIndex(std::vector<Packet> packets, int timeBaseNum, int timeBaseDen);
    FrameIndex() = default;

    int count() const { return int(pts_.size()); }
    // Stream stamp of the first frame: media time zero.
    int64_t firstPts() const { return pts_.empty() ? 0 : pts_.front(); }
    // Start of frame n in microseconds after the first frame.
    int64_t timeUs(int frame) const;
    // The frame showing at a time: the last one starting at or before it, clamped to the frames.
    int frameAt(int64_t timeUs) const;
    // The frame a decoded stream stamp belongs to (the nearest stored stamp).
    int frameForPts(int64_t pts) const;
    // Decode stamp to seek to so that decoding from there produces frame n.
    int64_t seekDtsFor(int frame) const;

private:
    int64_t toUs(int64_t streamTicks) const;

    std::vector<int64_t> pts_;        // sorted: presentation order
    std::vector<Packet> keyframes_;   // sorted by pts
    int tbNum_ = 1;
    int tbDen_ = 1;
};

} // namespace movra
