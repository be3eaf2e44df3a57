#pragma once
#include "TimeSource.h"

#include <cstdint>

namespace movra {

// Media time that runs at the playback rate while started. The picture is timed by it; with
// sound it is nudged, a little at every picture, onto the time of the sample being heard.
class PlaybackClock {
public:
    explicit PlaybackClock(const TimeSource& time) : time_(time) {}
    void set(int64_t mediaUs);
    void start();
    void stop();
    void setRate(double rate);
    void nudge(int64_t us) { baseUs_ += us; }
    bool running() const { return running_; }
    int64_t nowUs() const;

private:
    const TimeSource& time_;
    int64_t baseUs_ = 0;
    int64_t startedAtUs_ = 0;
    double rate_ = 1.0;
    bool running_ = false;
};

} // namespace movra
