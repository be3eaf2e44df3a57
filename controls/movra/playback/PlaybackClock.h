#pragma once
#include <chrono>
#include <cstdint>

namespace movra {

// Media time that runs at the playback rate while started. The picture is timed by it; with
// sound it is nudged, a little at every picture, onto the time of the sample being heard.
class PlaybackClock {
public:
    void set(int64_t mediaUs);
    void start();
    void stop();
    void setRate(double rate);
    void nudge(int64_t us) { baseUs_ += us; }
    bool running() const { return running_; }
    int64_t nowUs() const;

private:
    using Clock = std::chrono::steady_clock;
    int64_t baseUs_ = 0;
    Clock::time_point startedAt_{};
    double rate_ = 1.0;
    bool running_ = false;
};

} // namespace movra
