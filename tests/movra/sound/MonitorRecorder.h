#pragma once
#include <QString>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <pulse/pulseaudio.h>
#include <vector>

// Records what a sound server's output plays (its monitor), mono at 48 kHz, and knows when each
// sample played on the steady clock, from the time each block of samples arrived: the earliest
// arrivals shortly after a sample tell it, so scheduling delays do not enter the times, nor does a
// virtual output that plays a few hundred ppm off its nominal rate.
class MonitorRecorder {
public:
    static constexpr int kRate = 48000;
    using Clock = std::chrono::steady_clock;

    ~MonitorRecorder();
    bool start(const QString& server, const QString& source, QString& error);
    void stop();

    std::vector<int16_t> samples() const;
    // Steady-clock time at which sample `index` played.
    Clock::time_point timeOf(int64_t index) const;
    // Index of the sample playing at a steady-clock time.
    int64_t indexAt(Clock::time_point time) const;

private:
    static void onRead(pa_stream* stream, size_t bytes, void* self);
    static void onState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    double secondsOf(int64_t index) const; // steady seconds of a sample; the mutex is held
    // Arrivals this soon after a sample tell its time (a quarter second).
    static constexpr int64_t kWindowSamples = kRate / 4;
    struct Arrival {
        double seconds;  // steady time the block arrived
        int64_t samples; // samples recorded with it
    };

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    std::vector<Arrival> arrivals_; // one per read
};
