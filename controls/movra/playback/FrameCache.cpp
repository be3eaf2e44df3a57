/*
 * Holds cloned frame references in a map keyed by frame number under one mutex, counting their
 * buffer bytes against a fixed budget and evicting from whichever end lies farther from the latest
 * insert.
 */
#include "FrameCache.h"

#include <algorithm>
#include <cstdlib>

namespace movra {
namespace {
int64_t bytesOf(const AVFrame* picture)
{
    int64_t total = 0;
    for (const AVBufferRef* buffer : picture->buf)
        if (buffer)
            total += int64_t(buffer->size);
    // At least one byte, so capacityFor never divides by zero for a picture without buffers.
    return std::max<int64_t>(total, 1);
}
} // namespace

int FrameCache::capacityFor(const AVFrame* frame) { return int(std::max<int64_t>(1, kBudgetBytes / bytesOf(frame))); }

void FrameCache::insert(int frame, const AVFrame* picture)
{
    FramePtr copy(av_frame_clone(picture));
    if (!copy)
        return;
    std::lock_guard lock(mutex_);
    auto found = frames_.find(frame);
    if (found != frames_.end()) {
        bytes_ -= bytesOf(found->second.get());
        frames_.erase(found);
    }
    bytes_ += bytesOf(copy.get());
    frames_.emplace(frame, std::move(copy));
    evictFarthestFrom(frame);
}

void FrameCache::evictFarthestFrom(int frame)
{
    while (bytes_ > kBudgetBytes && frames_.size() > 1) {
        auto first = frames_.begin(), last = std::prev(frames_.end());
        // The map is ordered by frame, so the farthest entry is its first or last; a tie drops the
        // first, and the frame just inserted, at distance zero, is never chosen.
        auto farthest = std::abs(first->first - frame) >= std::abs(last->first - frame) ? first : last;
        bytes_ -= bytesOf(farthest->second.get());
        frames_.erase(farthest);
    }
}

FramePtr FrameCache::find(int frame) const
{
    std::lock_guard lock(mutex_);
    auto found = frames_.find(frame);
    return found == frames_.end() ? nullptr : FramePtr(av_frame_clone(found->second.get()));
}

void FrameCache::clear()
{
    std::lock_guard lock(mutex_);
    frames_.clear();
    bytes_ = 0;
}

} // namespace movra
