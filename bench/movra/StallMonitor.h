#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// Measures how long the thread's event loop goes without turning: a 1 ms timer notes the longest
// gap between its ticks. Whatever blocks the thread (a command that waits, a long paint) shows.
class StallMonitor {
public:
    StallMonitor()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longestMs_ = std::max(longestMs_, since_.nsecsElapsed() / 1e6);
            since_.restart();
        });
        since_.start();
        timer_.start();
    }
    double longestMs() const { return longestMs_; }

private:
    QTimer timer_;
    QElapsedTimer since_;
    double longestMs_ = 0;
};
