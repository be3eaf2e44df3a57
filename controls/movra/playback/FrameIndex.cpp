#include "FrameIndex.h"

#include <algorithm>

extern "C" {
#include <libavutil/mathematics.h>
}

namespace movra {
namespace {
// Stamps come from the file: differences of hostile ones must not overflow.
int64_t saturatingDifference(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return a < b ? INT64_MIN : INT64_MAX;
    return difference;
}
} // namespace

FrameIndex::FrameIndex(const std::vector<Packet>& packets, int timeBaseNum, int timeBaseDen, bool presentationStamps)
    : tbNum_(timeBaseNum), tbDen_(timeBaseDen), presentationStamps_(presentationStamps)
{
    pts_.reserve(packets.size());
    for (const Packet& p : packets) {
        if (!p.discard)
            pts_.push_back(p.pts);
        if (p.key)
            keyframes_.push_back(p);
    }
    std::sort(pts_.begin(), pts_.end());
    std::sort(keyframes_.begin(), keyframes_.end(), [](const Packet& a, const Packet& b) { return a.pts < b.pts; });
}

int64_t FrameIndex::toUs(int64_t streamTicks) const
{
    return av_rescale(streamTicks, int64_t(tbNum_) * 1000000, tbDen_);
}

int64_t FrameIndex::timeUs(int frame) const
{
    if (pts_.empty())
        return 0;
    frame = std::clamp(frame, 0, count() - 1);
    return toUs(saturatingDifference(pts_[frame], pts_.front()));
}

int FrameIndex::frameAt(int64_t timeUs) const
{
    if (pts_.empty())
        return 0;
    // Binary search on times; the stored stamps are sorted so their times are too.
    int lo = 0, hi = count() - 1;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (this->timeUs(mid) <= timeUs)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

int FrameIndex::frameForPts(int64_t pts) const
{
    if (pts_.empty())
        return 0;
    auto it = std::lower_bound(pts_.begin(), pts_.end(), pts);
    if (it == pts_.end())
        return count() - 1;
    if (it != pts_.begin() && saturatingDifference(pts, *(it - 1)) < saturatingDifference(*it, pts))
        --it;
    return int(it - pts_.begin());
}

FrameIndex::SeekPoint FrameIndex::seekPointFor(int frame) const
{
    if (pts_.empty())
        return {};
    const int64_t target = pts_[std::clamp(frame, 0, count() - 1)];
    auto it = std::upper_bound(keyframes_.begin(), keyframes_.end(), target,
                               [](int64_t t, const Packet& p) { return t < p.pts; });
    const int wanted = std::clamp(frame, 0, count() - 1);
    for (; it != keyframes_.begin(); --it) {
        const Packet& key = *std::prev(it);
        // A pre-roll keyframe puts out no picture of its own; the first picture after it is frame 0.
        // Counted by output, the keyframe's picture comes after those of its leading B-frames.
        const int keyFrame =
            key.discard || key.pts < pts_.front() ? 0 : frameForPts(key.pts) + (presentationStamps_ ? 0 : key.leading);
        // A target among the leading B-frames needs the group before.
        if (keyFrame <= wanted)
            return {key.dts, keyFrame};
    }
    // No keyframe before the target: decode from the very start.
    const int64_t start = keyframes_.empty() ? pts_.front() : std::min(keyframes_.front().dts, pts_.front());
    return {start, 0};
}

} // namespace movra
