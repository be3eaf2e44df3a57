#pragma once
#include "AudioOutput.h"
#include "SoundTimeline.h"
#include "TimeSource.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace movra {

// A sound device that plays into nothing as its time source runs: the silent clock when there is
// no sound server, and the device tests put in. Like a real one it takes sound on its own thread,
// holds a buffer of it and hears each sample a fixed latency after playing it; when the feed runs
// dry it stalls until more comes.
class NullAudioOutput : public AudioOutput {
public:
    struct Device {
        int64_t bufferUs = 20000; // sound it takes ahead of the sample it plays
        int64_t latencyUs = 0;    // from playing a sample to hearing it
    };
    NullAudioOutput(const SoundFormat& format, SoundFeed& feed, Device device, const TimeSource& time);
    ~NullAudioOutput() override;

    // A factory that opens these with the given device for every file.
    static AudioOutputFactory factory(Device device, const TimeSource& time);

    SoundFormat format() const override { return format_; }
    void play() override;
    void pause() override;
    void flush() override;
    void setVolume(double) override {} // nothing is heard
    std::optional<int64_t> heardUs() override;
    bool lost() const override { return lost_; }
    int underruns() const override { return 0; } // its stalls are the tests' own

    // The device goes away as a sound server does when it is killed.
    void loseDevice();

private:
    void run();
    // Moves the played position on to now; the mutex is held.
    void advance();
    // Fills the device's buffer from the feed; the mutex is held.
    void takeSound();
    int64_t latencyBytes() const;

    const SoundFormat format_;
    SoundFeed& feed_;
    const Device device_;
    const TimeSource& time_;
    const int64_t bufferBytes_;
    SoundTimeline timeline_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool playing_ = false;
    double playedBytes_ = 0;
    int64_t advancedAtUs_ = 0;
    std::atomic<bool> lost_{false};
    std::vector<char> scratch_;
    std::thread thread_;
};

} // namespace movra
