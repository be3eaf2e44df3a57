#pragma once
#include "FfmpegPtr.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace movra {

// Decoded pictures of the frames just before a seek target, kept as the decoder made them (no
// copy, no conversion) so that stepping back and seeking within the group costs no decoding. Its
// memory is bounded; when full it lets go of the frames farthest from the last one kept.
// Filled by the decoder thread, read by the UI thread.
class FrameCache {
public:
    static constexpr int64_t kBudgetBytes = 256LL * 1024 * 1024;

    // How many pictures like this one fit in the budget.
    static int capacityFor(const AVFrame* frame);
    void insert(int frame, const AVFrame* picture);
    // A new reference to the picture of a frame, or null.
    FramePtr find(int frame) const;
    void clear();

private:
    void evictFarthestFrom(int frame);

    mutable std::mutex mutex_;
    std::map<int, FramePtr> frames_;
    int64_t bytes_ = 0;
};

} // namespace movra
