/*
 * Media time is a base plus the time source's elapsed time since a start moment, times the rate;
 * stop and setRate fold that elapsed part into the base, so the reading never jumps.
 */
#include "PlaybackClock.h"

namespace movra {

void PlaybackClock::set(int64_t mediaUs)
{
    baseUs_ = mediaUs;
    startedAtUs_ = time_.nowUs();
}

void PlaybackClock::start()
{
    if (running_)
        return;
    startedAtUs_ = time_.nowUs();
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
    // Folded at the old rate: 2 s elapsed at rate 0.5 adds 1 s before the new rate counts.
    baseUs_ = nowUs();
    startedAtUs_ = time_.nowUs();
    rate_ = rate;
}

int64_t PlaybackClock::nowUs() const
{
    if (!running_)
        return baseUs_;
    return baseUs_ + int64_t(double(time_.nowUs() - startedAtUs_) * rate_);
}

} // namespace movra
