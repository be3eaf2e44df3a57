#include "PulseAudioOutput.h"

#include "SoundFeed.h"

#include <algorithm>

namespace movra {
namespace {
// Sound queued in the server and device together. The clock counts it (the heard sample is the
// server's read position less what the device holds), a seek drops it with the stream and volume
// acts in the server, so a deep buffer costs no sync; 150 ms lets a busy machine leave the feed
// alone that long without a gap.
constexpr pa_usec_t kTargetLatencyUs = 150000;
// While playing, the stream is topped up this often besides the server's requests: those do not
// always come for a stream that started corked, and the feed may have been dry (the decoder
// behind, or a seek under way) when one came.
constexpr pa_usec_t kRetryUs = 4000;
// Connecting to a local server takes milliseconds; one that does not answer is given up on.
constexpr pa_usec_t kConnectTimeoutUs = 2000000;

// Holds the mainloop lock for a scope, as libpulse asks of every call from another thread.
class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* m) : m_(m) { pa_threaded_mainloop_lock(m_); }
    ~MainloopLock() { pa_threaded_mainloop_unlock(m_); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* m_;
};

void forget(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}
} // namespace

PulseAudioOutput::PulseAudioOutput(const SoundFormat& format, SoundFeed& feed) : format_(format), feed_(feed)
{
    spec_.format = PA_SAMPLE_S16LE;
    spec_.rate = uint32_t(format.rate);
    spec_.channels = uint8_t(format.channels);
}

std::unique_ptr<PulseAudioOutput> PulseAudioOutput::open(const QString& server, const SoundFormat& wanted,
                                                         SoundFeed& feed)
{
    std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput(wanted, feed));
    if (!pa_sample_spec_valid(&output->spec_) || !output->connect(server, 1.0))
        return nullptr;
    return output;
}

AudioOutputFactory PulseAudioOutput::factory(const QString& server)
{
    return [server](const SoundFormat& wanted, SoundFeed& feed) -> std::unique_ptr<AudioOutput> {
        return open(server, wanted, feed);
    };
}

bool PulseAudioOutput::connect(const QString& server, double volume)
{
    mainloop_ = pa_threaded_mainloop_new();
    if (!mainloop_)
        return false;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Movra");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "video");
    context_ = pa_context_new_with_proplist(api, "Movra", properties);
    pa_proplist_free(properties);
    if (!context_)
        return false;
    pa_context_set_state_callback(context_, &PulseAudioOutput::onContextState, this);
    const QByteArray serverName = server.toUtf8();
    // Never start a server of our own: without one the control plays on its silent clock.
    if (pa_context_connect(context_, server.isEmpty() ? nullptr : serverName.constData(), PA_CONTEXT_NOAUTOSPAWN,
                           nullptr) < 0)
        return false;
    MainloopLock lock(mainloop_);
    if (pa_threaded_mainloop_start(mainloop_) < 0)
        return false;
    retry_ = api->time_new(api, nullptr, &PulseAudioOutput::onRetry, this);
    if (!waitUntilReady())
        return false;

    volume_ = volume;
    if (!openStream())
        return false;
    return waitUntilReady();
}

bool PulseAudioOutput::openStream()
{
    stream_ = pa_stream_new(context_, "Movra sound", &spec_, nullptr);
    if (!stream_)
        return false;
    pa_stream_set_state_callback(stream_, &PulseAudioOutput::onStreamState, this);
    pa_stream_set_write_callback(stream_, &PulseAudioOutput::onWritable, this);
    pa_stream_set_underflow_callback(stream_, &PulseAudioOutput::onUnderflow, this);
    pa_buffer_attr attributes;
    attributes.maxlength = uint32_t(-1);
    attributes.tlength = uint32_t(pa_usec_to_bytes(kTargetLatencyUs, &spec_));
    attributes.prebuf = uint32_t(-1);
    attributes.minreq = uint32_t(-1);
    attributes.fragsize = uint32_t(-1);
    pa_cvolume cv;
    pa_cvolume_set(&cv, spec_.channels, pa_sw_volume_from_linear(volume_));
    auto flags = PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY;
    if (corked_)
        flags |= PA_STREAM_START_CORKED;
    return pa_stream_connect_playback(stream_, nullptr, &attributes, pa_stream_flags_t(flags), &cv, nullptr) >= 0;
}

void PulseAudioOutput::closeStream()
{
    if (!stream_)
        return;
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

bool PulseAudioOutput::waitUntilReady()
{
    connecting_ = true;
    timedOut_ = false;
    pa_context_rttime_restart(context_, retry_, pa_rtclock_now() + kConnectTimeoutUs);
    for (;;) {
        const pa_context_state_t c = pa_context_get_state(context_);
        if (!PA_CONTEXT_IS_GOOD(c) || timedOut_)
            break;
        const bool contextReady = c == PA_CONTEXT_READY;
        if (contextReady && !stream_)
            break;
        if (contextReady && stream_) {
            const pa_stream_state_t s = pa_stream_get_state(stream_);
            if (s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s))
                break;
        }
        pa_threaded_mainloop_wait(mainloop_);
    }
    pa_context_rttime_restart(context_, retry_, PA_USEC_INVALID);
    const bool ready = pa_context_get_state(context_) == PA_CONTEXT_READY &&
                       (!stream_ || pa_stream_get_state(stream_) == PA_STREAM_READY);
    timedOut_ = false;
    connecting_ = false;
    return ready;
}

PulseAudioOutput::~PulseAudioOutput()
{
    if (!mainloop_)
        return;
    {
        MainloopLock lock(mainloop_);
        closeStream();
        if (retry_)
            pa_threaded_mainloop_get_api(mainloop_)->time_free(retry_);
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
    }
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

void PulseAudioOutput::onContextState(pa_context* context, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        output->lost_ = true;
    pa_threaded_mainloop_signal(output->mainloop_, 0);
}

void PulseAudioOutput::onStreamState(pa_stream* stream, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (!PA_STREAM_IS_GOOD(state))
        output->lost_ = true;
    if (state == PA_STREAM_READY) {
        // Play may have been asked for while the stream was still connecting.
        if (!output->corked_)
            forget(pa_stream_cork(stream, 0, nullptr, nullptr));
        output->fill();
        output->requestTiming();
    }
    pa_threaded_mainloop_signal(output->mainloop_, 0);
}

void PulseAudioOutput::onWritable(pa_stream*, size_t, void* self) { static_cast<PulseAudioOutput*>(self)->fill(); }

void PulseAudioOutput::onUnderflow(pa_stream*, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    // Running out after the last sound was pushed out is the end, not a gap.
    if (!output->triggered_ && !output->corked_)
        ++output->underruns_;
}

void PulseAudioOutput::onRetry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    output->retryArmed_ = false;
    if (output->connecting_) {
        // This was the connection's time limit.
        output->timedOut_ = true;
        pa_threaded_mainloop_signal(output->mainloop_, 0);
        return;
    }
    // A stream still connecting after a seek is topped up once it is ready.
    if (output->stream_ && pa_stream_get_state(output->stream_) == PA_STREAM_READY) {
        output->fill();
        output->requestTiming();
    }
    output->retryLater();
}

void PulseAudioOutput::retryLater()
{
    if (retryArmed_ || corked_)
        return;
    retryArmed_ = true;
    pa_context_rttime_restart(context_, retry_, pa_rtclock_now() + kRetryUs);
}

void PulseAudioOutput::fill()
{
    if (lost_ || !stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;
    size_t want = pa_stream_writable_size(stream_);
    while (want > 0 && want != size_t(-1)) {
        void* data = nullptr;
        size_t room = want;
        if (pa_stream_begin_write(stream_, &data, &room) < 0 || !data)
            return;
        const SoundFeed::Piece piece = feed_.take(static_cast<char*>(data), int64_t(room));
        if (piece.bytes == 0) {
            pa_stream_cancel_write(stream_);
            if (piece.ended && !triggered_) {
                // The last sound is shorter than the prebuffer: play it rather than wait for more.
                triggered_ = true;
                forget(pa_stream_trigger(stream_, nullptr, nullptr));
            }
            return;
        }
        if (pa_stream_write(stream_, data, size_t(piece.bytes), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        timeline_.append(piece.bytes, piece.startUs, piece.usPerByte);
        want -= size_t(piece.bytes);
    }
}

void PulseAudioOutput::setCorked(bool corked)
{
    corked_ = corked;
    // A stream still connecting starts corked or not as corked_ then says.
    if (!lost_ && stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY)
        forget(pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr));
}

void PulseAudioOutput::play()
{
    MainloopLock lock(mainloop_);
    setCorked(false);
    fill();
    retryLater();
}

void PulseAudioOutput::pause()
{
    MainloopLock lock(mainloop_);
    setCorked(true);
    // Where it stopped: asked after the cork, answered after it took effect.
    timingPending_ = false;
    requestTiming();
}

void PulseAudioOutput::flush()
{
    MainloopLock lock(mainloop_);
    if (lost_)
        return;
    // A new stream drops everything the old one had queued in the server and the device, at
    // once, and counts its bytes from zero again; connecting it does not wait for the server.
    closeStream();
    timeline_.restart();
    haveTiming_ = false;
    timingPending_ = false;
    triggered_ = false;
    if (!openStream())
        lost_ = true;
}

void PulseAudioOutput::setVolume(double linear)
{
    MainloopLock lock(mainloop_);
    volume_ = linear;
    if (lost_ || !stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;
    pa_cvolume cv;
    pa_cvolume_set(&cv, spec_.channels, pa_sw_volume_from_linear(linear));
    // The server applies it to what it mixes next, sound already queued included.
    forget(pa_context_set_sink_input_volume(context_, pa_stream_get_index(stream_), &cv, nullptr, nullptr));
}

std::optional<int64_t> PulseAudioOutput::heardUs()
{
    MainloopLock lock(mainloop_);
    if (lost_ || !stream_ || !haveTiming_)
        return std::nullopt;
    // The server's read position less what the device still holds is the byte heard when the
    // timing was taken; since then, while playing, the device has moved on in real time.
    double heard = double(timing_.read_index) - double(pa_usec_to_bytes(timing_.sink_usec, &spec_));
    if (!corked_ && timing_.playing)
        heard += double(pa_timeval_age(&timing_.timestamp)) * format_.bytesPerSecond() / 1e6;
    heard = std::min(heard, double(timing_.write_index) + double(timeline_.writtenBytes() - timingWritten_));
    return timeline_.mediaUsAt(std::max<int64_t>(int64_t(heard), 0));
}

void PulseAudioOutput::requestTiming()
{
    if (timingPending_ || !stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;
    timingPending_ = true;
    timingWrittenAtRequest_ = timeline_.writtenBytes();
    forget(pa_stream_update_timing_info(stream_, &PulseAudioOutput::onTiming, this));
}

void PulseAudioOutput::onTiming(pa_stream* stream, int success, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    output->timingPending_ = false;
    if (stream != output->stream_ || !success)
        return;
    const pa_timing_info* info = pa_stream_get_timing_info(stream);
    if (!info || info->read_index_corrupt || info->write_index_corrupt)
        return;
    output->timing_ = *info;
    output->timingWritten_ = output->timingWrittenAtRequest_;
    output->haveTiming_ = true;
}

} // namespace movra
