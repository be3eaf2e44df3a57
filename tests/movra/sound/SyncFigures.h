#pragma once
#include "MonitorRecorder.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <vector>

class Movra;

// Notes when a video control paints a flash (a white picture after a dark one), and how many
// different pictures it painted.
class FlashWatcher : public QObject {
public:
    explicit FlashWatcher(Movra& movra);
    const std::vector<MonitorRecorder::Clock::time_point>& flashes() const { return flashes_; }
    int picturesPainted() const { return int(painted_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Movra& movra_;
    bool white_ = false;
    std::vector<MonitorRecorder::Clock::time_point> flashes_;
    QSet<qint64> painted_;
};

// Sound against picture, from the recording of what was heard and the times flashes were painted.
struct SyncFigures {
    std::vector<double> offsetsMs; // beep minus flash, one per flash with a beep near it
    int flashes = 0;
    double medianMs = 0;
    double p95AbsMs = 0; // 95th percentile of |offset|
    double driftMs = 0;  // rise of the fitted line from the first offset to the last
    QString describe() const;
};

// Starts of beeps in the recording: loud after at least 100 ms of quiet.
std::vector<MonitorRecorder::Clock::time_point> beepOnsets(const MonitorRecorder& recorder,
                                                           MonitorRecorder::Clock::time_point from);

// Pairs every flash with the beep starting within 250 ms of it.
SyncFigures measureSync(const std::vector<MonitorRecorder::Clock::time_point>& flashes,
                        const std::vector<MonitorRecorder::Clock::time_point>& beeps);

// How long after `from` sound was still heard (louder than a quiet threshold), looking at most
// `windowMs` on; 0 when it was quiet from `from` on.
double soundHeardAfterMs(const MonitorRecorder& recorder, MonitorRecorder::Clock::time_point from, int windowMs);

// Stretches of at least `shortestMs` without audible sound between two times: the gaps in a
// continuous tone.
struct SoundGaps {
    int count = 0;
    double totalMs = 0;
};
SoundGaps soundGaps(const MonitorRecorder& recorder, MonitorRecorder::Clock::time_point from,
                    MonitorRecorder::Clock::time_point to, double shortestMs);

// Runs the event loop, as the program's own does, until `done` holds or the time is up; false on
// time-out. (QTest's waits sleep between rounds of events, which would delay the pictures.)
bool runEventsUntil(const std::function<bool()>& done, int timeoutMs);
