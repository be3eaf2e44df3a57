#include "PlaybackClock.h"

namespace movra {

void PlaybackClock::set(int64_t mediaUs)
{
    baseUs_ = mediaUs;
    startedAt_ = Clock::now();
}

void PlaybackClock::start()
{
    if (running_)
        return;
    startedAt_ = Clock::now();
    running_ = true;
}

void PlaybackClock::stop()
{
    if (!running_)
        return;
    baseUs_ = nowUs();
    running_ = false;
}

void PlaybackClock::setRate(double rate)
{
    baseUs_ = nowUs();
    startedAt_ = Clock::now();
    rate_ = rate;
}

int64_t PlaybackClock::nowUs() const
{
    if (!running_)
        return baseUs_;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - startedAt_);
    return baseUs_ + int64_t(double(elapsed.count()) * rate_);
}

} // namespace movra
