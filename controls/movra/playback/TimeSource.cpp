/*
 * Supplies the machine's steady clock with single-shot precise Qt timers as alarms, and a
 * process-wide default that a test can replace through an atomic pointer; until one is set, the
 * steady clock serves.
 */
#include "TimeSource.h"

#include <QTimer>
#include <atomic>
#include <chrono>

namespace movra {
namespace {

class TimerAlarm : public Alarm {
public:
    explicit TimerAlarm(std::function<void()> due)
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        // Each timeout calls the owner's callback; single-shot gives one call per start, and
        // starting again restarts the wait.
        QObject::connect(&timer_, &QTimer::timeout, std::move(due));
    }
    // Rounded up: woken early, the tick would find nothing due and go round again.
    void start(int64_t afterUs) override { timer_.start(int((afterUs + 999) / 1000)); }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

class SteadyTime : public TimeSource {
public:
    int64_t nowUs() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::unique_ptr<Alarm> alarm(std::function<void()> due) override
    {
        return std::make_unique<TimerAlarm>(std::move(due));
    }
};

// Null until setDefaultTimeSource; the atomic lets any thread read it while another sets it.
std::atomic<TimeSource*> current{nullptr};
} // namespace

TimeSource& steadyTime()
{
    static SteadyTime time;
    return time;
}

TimeSource& defaultTimeSource()
{
    TimeSource* time = current.load();
    return time ? *time : steadyTime();
}

void setDefaultTimeSource(TimeSource& time) { current.store(&time); }

} // namespace movra
