#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace movra {

// Calls its owner back once, on the thread that started it, when the time it was started for is
// due. Starting it again replaces the call still waiting.
class Alarm {
public:
    virtual ~Alarm() = default;
    virtual void start(int64_t afterUs) = 0;
    virtual void stop() = 0;
};

// The time playback runs on: the picture clock, the silent sound device and the picture's ticks
// all read it. Players take the machine's steady clock unless a test put in one of its own, so a
// test can measure playback in the time playback saw, however loaded the machine.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Microseconds from an arbitrary start; any thread may ask.
    virtual int64_t nowUs() const = 0;
    virtual std::unique_ptr<Alarm> alarm(std::function<void()> due) = 0;
};

// The machine's steady clock, with Qt timers for alarms.
TimeSource& steadyTime();

// The time players run on from their construction on; it must outlive them.
TimeSource& defaultTimeSource();
void setDefaultTimeSource(TimeSource& time);

} // namespace movra
