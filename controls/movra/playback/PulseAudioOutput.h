#pragma once
#include "AudioOutput.h"
#include "SoundTimeline.h"

#include <QString>
#include <atomic>
#include <pulse/pulseaudio.h>

namespace movra {

// Sound through a PulseAudio server (PipeWire's pulse server included). The server says exactly
// which byte of the stream it has passed to the device and how much the device still holds
// (its timing info, asked for every few milliseconds while playing); from that, moved on by the
// time since, comes the sample heard now, the clock the picture follows. (libpulse's own
// interpolated pa_stream_get_time ran on while corked and stood still after starting on a
// virtual output, so the raw figures are used.) The
// stream is fed from libpulse's own thread, asked for sound as the server needs it. Dropping what
// is queued (after a seek) replaces the stream: a flush moves the server's write index under the
// client's byte count, and a stream that starts again from zero keeps that count exact.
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
    int underruns() const override { return underruns_; }

private:
    PulseAudioOutput(const SoundFormat& format, SoundFeed& feed);
    bool connect(const QString& server, double volume);
    bool openStream();
    void closeStream();
    // Waits (the mainloop locked) until the context and stream are ready, fail or time out.
    bool waitUntilReady();
    // Writes what the server asks for; runs on the mainloop thread.
    void fill();
    void retryLater();
    void setCorked(bool corked);
    // Asks the server where the stream is; the answer lands in timing_.
    void requestTiming();

    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, size_t bytes, void* self);
    static void onUnderflow(pa_stream* stream, void* self);
    static void onTiming(pa_stream* stream, int success, void* self);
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
    double volume_ = 1.0;
    bool triggered_ = false;  // the last sound before the end was pushed out of the prebuffer
    bool connecting_ = false; // the retry timer is the connection's time limit meanwhile
    bool timedOut_ = false;
    pa_timing_info timing_{};
    bool haveTiming_ = false;
    bool timingPending_ = false;
    int64_t timingWrittenAtRequest_ = 0;
    int64_t timingWritten_ = 0; // bytes given when the timing in timing_ was asked for
    std::atomic<bool> lost_{false};
    std::atomic<int> underruns_{0};
};

} // namespace movra
