#pragma once
#include <cstdint>
#include <vector>

namespace movra {

// Every picture of a file's video in display order, as FFmpeg's decoder puts them out: frame n is
// the n-th picture it presents, counted from 0, with an edit list's pre-roll left out. Made from the
// container's own index; it tells a seek which keyframe to start decoding from, and tells the
// decoder which frame each picture it puts out is.
class FrameIndex {
public:
    struct Packet {
        int64_t pts; // presentation stamp in stream units (the decode stamp when none is stored)
        int64_t dts; // decode stamp in stream units (the presentation stamp when none is stored)
        bool key;
        bool discard = false; // decoded only for the frames after it (an edit list's pre-roll)
        // For a keyframe where pictures are numbered by output: the pictures decoded after it that
        // show before it (an open group's B-frames). A decode starting here never makes them.
        int leading = 0;
    };

    // Packets in decode order; timeBaseNum/timeBaseDen is the stream's time base. When the container
    // stores no presentation stamps (AVI), the pictures are numbered in the order the decoder puts
    // them out, which is display order, and frame n takes the stamp of the n-th packet.
    FrameIndex(const std::vector<Packet>& packets, int timeBaseNum, int timeBaseDen, bool presentationStamps);
    FrameIndex() = default;

    int count() const { return int(pts_.size()); }
    bool numbersByOutput() const { return !presentationStamps_; }
    // Stream stamp of the first frame: media time zero.
    int64_t firstPts() const { return pts_.empty() ? 0 : pts_.front(); }
    // Start of frame n in microseconds after the first frame.
    int64_t timeUs(int frame) const;
    // The frame showing at a time: the last one starting at or before it, clamped to the frames.
    int frameAt(int64_t timeUs) const;
    // The frame a decoded stream stamp belongs to (the nearest stored stamp).
    int frameForPts(int64_t pts) const;

    // Where decoding must start so that it produces frame n: the decode stamp of the keyframe at or
    // before it, and which frame that keyframe's picture is.
    struct SeekPoint {
        int64_t dts = 0;
        int keyFrame = 0;
    };
    SeekPoint seekPointFor(int frame) const;
    int64_t seekDtsFor(int frame) const { return seekPointFor(frame).dts; }

private:
    int64_t toUs(int64_t streamTicks) const;

    std::vector<int64_t> pts_;      // sorted: display order
    std::vector<Packet> keyframes_; // sorted by pts; pre-roll keyframes included
    int tbNum_ = 1;
    int tbDen_ = 1;
    bool presentationStamps_ = true;
};

} // namespace movra
