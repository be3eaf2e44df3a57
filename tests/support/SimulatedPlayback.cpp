#include "SimulatedPlayback.h"

#include "AudioOutput.h"
#include "NullAudioOutput.h"

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <optional>

namespace {
// The most time moves in one step: a test thread held up longer than this loses the rest, instead
// of letting playback run ahead of the threads that decode for it.
constexpr int64_t kLongestStepUs = 20000;

int64_t realNowUs() { return movra::steadyTime().nowUs(); }
} // namespace

class SimulatedAlarm : public movra::Alarm {
public:
    SimulatedAlarm(SimulatedTime& time, std::function<void()> ring) : time(time), ring(std::move(ring))
    {
        time.alarms_.push_back(this);
    }
    ~SimulatedAlarm() override { std::erase(time.alarms_, this); }
    // As with a timer, time has moved on when it rings, however soon it was asked for: an owner
    // that starts it again at once cannot hold time still.
    void start(int64_t afterUs) override { dueUs = time.nowUs() + std::max<int64_t>(afterUs, 1); }
    void stop() override { dueUs.reset(); }

    SimulatedTime& time;
    const std::function<void()> ring;
    std::optional<int64_t> dueUs;
};

SimulatedTime::SimulatedTime(QObject* parent) : QObject(parent), realUs_(realNowUs())
{
    stepper_.setTimerType(Qt::PreciseTimer);
    connect(&stepper_, &QTimer::timeout, this, &SimulatedTime::step);
    stepper_.start(1);
}

std::unique_ptr<movra::Alarm> SimulatedTime::alarm(std::function<void()> due)
{
    return std::make_unique<SimulatedAlarm>(*this, std::move(due));
}

void SimulatedTime::step()
{
    // An alarm's owner that waits in an event loop of its own must not see time move under it.
    if (stepping_)
        return;
    stepping_ = true;
    const int64_t realUs = realNowUs();
    moveTo(nowUs() + std::min(realUs - realUs_, kLongestStepUs));
    realUs_ = realUs;
    stepping_ = false;
}

void SimulatedTime::moveTo(int64_t targetUs)
{
    for (;;) {
        SimulatedAlarm* next = nullptr;
        for (SimulatedAlarm* alarm : alarms_)
            if (alarm->dueUs && *alarm->dueUs <= targetUs && (!next || *alarm->dueUs < *next->dueUs))
                next = alarm;
        if (!next)
            break;
        nowUs_ = *next->dueUs; // never behind: time does not pass an alarm that has not rung
        next->dueUs.reset();
        next->ring();
    }
    nowUs_ = targetUs;
}

bool SimulatedTime::runFor(int ms)
{
    const int64_t targetUs = nowUs() + int64_t(ms) * 1000;
    // Real time is only a backstop against a stepper that stopped; a loaded machine takes longer.
    return QTest::qWaitFor([&] { return nowUs() >= targetUs; }, 20 * ms + 10000);
}

SimulatedTime& useSimulatedPlayback()
{
    static SimulatedTime* const time = [] {
        auto* made = new SimulatedTime(QCoreApplication::instance());
        movra::setDefaultTimeSource(*made);
        movra::setDefaultAudioOutputFactory(movra::NullAudioOutput::factory({40000, 25000}, *made));
        return made;
    }();
    return *time;
}
