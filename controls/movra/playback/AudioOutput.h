#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace movra {

class SoundFeed;

// Interleaved signed 16-bit samples.
struct SoundFormat {
    int rate = 48000;
    int channels = 2;
    int bytesPerFrame() const { return channels * 2; }
    int bytesPerSecond() const { return rate * bytesPerFrame(); }
};

// Where the sound goes: a device that takes sound from the feed on a thread of its own and says
// which media time it plays now. That time is the playback clock. Calls come from the UI thread
// and never wait for the device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual SoundFormat format() const = 0;
    // Starts or resumes playing; what was queued when paused plays on.
    virtual void play() = 0;
    // Stops at once, keeping what is queued.
    virtual void pause() = 0;
    // Drops all sound queued in the device and the server: nothing given before is heard.
    virtual void flush() = 0;
    virtual void setVolume(double linear) = 0;
    // Media time of the sample heard now; none while the device has nothing to play (before the
    // first sound, after the last, or when it is gone).
    virtual std::optional<int64_t> heardUs() = 0;
    // True once the device or its server has gone away; the output plays nothing more.
    virtual bool lost() const = 0;
    // Times the device ran dry while playing (an under-run heard as a gap).
    virtual int underruns() const = 0;
};

// Opens an output for sound of the wanted format fed from `feed`; null when there is no device.
using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>(const SoundFormat& wanted, SoundFeed& feed)>;

// The outputs players open: the system's sound server unless a test put something else in.
AudioOutputFactory defaultAudioOutputFactory();
void setDefaultAudioOutputFactory(AudioOutputFactory factory);

} // namespace movra
