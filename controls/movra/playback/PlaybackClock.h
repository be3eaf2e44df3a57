#pragma once
#include <chrono>
#include <cstdint>

namespace movra {

// Media time that runs at the playback rate while started. It is the clock of silent playback,
// and with sound it is pulled onto the sound card's position (see Player).
class PlaybackClock {
public:
    void set(int64_t mediaUs);
    void start();
    void stop();
    void setRate(double rate);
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
