#pragma once
#include "AudioOutput.h"
#include "SoundTimeline.h"

#include <QString>
#include <atomic>
#include <pulse/pulseaudio.h>

namespace movra {

// Sound through a PulseAudio server (PipeWire's pulse server included). The server says exactly
// which sample of the stream the loudspeaker plays now, device and server latency counted
// (pa_stream_get_time with interpolation), which makes it the clock the picture follows. The
// stream is fed from libpulse's own thread, asked for sound as the server needs it.
class PulseAudioOutput : public AudioOutput {
public:
    // Connects to the server (empty: the user's default one); null when there is none.
    static std::unique_ptr<PulseAudioOutput> open(const QString& server, const SoundFormat& wanted, SoundFeed& feed);
    // A factory that opens these on the given server.
    static AudioOutputFactory factory(const QString& server = QString());
    ~PulseAudioOutput() override;

    SoundFormat format() const override { return format_; }
    void play() override;
    void pause() override;
    void flush() override;
    void setVolume(double linear) override;
    std::optional<int64_t> heardUs() override;
    bool lost() const override { return lost_; }

private:
    PulseAudioOutput(const SoundFormat& format, SoundFeed& feed);
    bool connect(const QString& server, double volume);
    // Waits (the mainloop locked) until the context and stream are ready, fail or time out.
    bool waitUntilReady();
    // Writes what the server asks for; runs on the mainloop thread.
    void fill();
    void retryLater();
    void setCorked(bool corked);

    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, size_t bytes, void* self);
    static void onRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);

    const SoundFormat format_;
    pa_sample_spec spec_{};
    SoundFeed& feed_;
    SoundTimeline timeline_;
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* retry_ = nullptr;
    bool retryArmed_ = false;
    bool corked_ = true;
    bool triggered_ = false;      // the last sound before the end was pushed out of the prebuffer
    bool timedOut_ = false;
    std::atomic<bool> lost_{false};
};

} // namespace movra
