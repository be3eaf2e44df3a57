#pragma once
// Playback in tests runs on simulated time and plays its sound into a simulated device, so what a
// test measures is the time playback saw, however busy the machine is.
#include "TimeSource.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <vector>

class SimulatedAlarm;

// Time that moves only while the test waits in the event loop (a QTRY, a signal spy's wait,
// runFor), never faster than real time, a step at a time. Within a step every alarm rings at its
// own due time, so a slow machine makes the test take longer but cannot make a picture late or a
// measured span longer.
class SimulatedTime : public QObject, public movra::TimeSource {
public:
    explicit SimulatedTime(QObject* parent);
    int64_t nowUs() const override { return nowUs_.load(); }
    std::unique_ptr<movra::Alarm> alarm(std::function<void()> due) override;

    // Waits in the event loop while this time moves `ms` on; false if it stopped moving.
    [[nodiscard]] bool runFor(int ms);

private:
    friend class SimulatedAlarm;
    void step();
    void moveTo(int64_t targetUs);

    std::atomic<int64_t> nowUs_{0};
    std::vector<SimulatedAlarm*> alarms_;
    QTimer stepper_;
    int64_t realUs_ = 0; // real time at the last step
    bool stepping_ = false;
};

// Makes every player from now on run on simulated time, its sound going to a simulated device (a
// buffer of 40 ms heard 25 ms after it is played); returns that time.
SimulatedTime& useSimulatedPlayback();
