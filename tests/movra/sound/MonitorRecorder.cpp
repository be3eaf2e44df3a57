#include "MonitorRecorder.h"

#include <algorithm>

namespace {
// Small fragments: the null sink then runs at low latency, and its times are fine-grained.
constexpr pa_usec_t kFragmentUs = 2000;

double steadySeconds(MonitorRecorder::Clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}
} // namespace

MonitorRecorder::~MonitorRecorder() { stop(); }

void MonitorRecorder::onState(pa_context*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->mainloop_, 0);
}

void MonitorRecorder::onStreamState(pa_stream*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->mainloop_, 0);
}

bool MonitorRecorder::start(const QString& server, const QString& source, QString& error)
{
    stop();
    {
        std::lock_guard lock(mutex_);
        samples_.clear();
        arrivals_.clear();
    }
    mainloop_ = pa_threaded_mainloop_new();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "sound test recorder");
    pa_context_set_state_callback(context_, &MonitorRecorder::onState, this);
    const QByteArray address = server.toUtf8();
    if (pa_context_connect(context_, address.constData(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        error = QStringLiteral("cannot connect to the sound server at ") + server;
        return false;
    }
    pa_threaded_mainloop_lock(mainloop_);
    pa_threaded_mainloop_start(mainloop_);
    while (PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) && pa_context_get_state(context_) != PA_CONTEXT_READY)
        pa_threaded_mainloop_wait(mainloop_);
    bool ready = pa_context_get_state(context_) == PA_CONTEXT_READY;
    if (ready) {
        const pa_sample_spec sampleSpec{PA_SAMPLE_S16LE, kRate, 1};
        stream_ = pa_stream_new(context_, "monitor", &sampleSpec, nullptr);
        pa_stream_set_state_callback(stream_, &MonitorRecorder::onStreamState, this);
        pa_stream_set_read_callback(stream_, &MonitorRecorder::onRead, this);
        pa_buffer_attr attributes{};
        attributes.maxlength = uint32_t(-1);
        attributes.fragsize = uint32_t(pa_usec_to_bytes(kFragmentUs, &sampleSpec));
        const auto flags =
            pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        const QByteArray name = source.toUtf8();
        ready = pa_stream_connect_record(stream_, name.constData(), &attributes, flags) >= 0;
        while (ready && PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)) &&
               pa_stream_get_state(stream_) != PA_STREAM_READY)
            pa_threaded_mainloop_wait(mainloop_);
        ready = ready && pa_stream_get_state(stream_) == PA_STREAM_READY;
    }
    pa_threaded_mainloop_unlock(mainloop_);
    if (!ready)
        error = QStringLiteral("cannot record the monitor %1 of the sound server at %2").arg(source, server);
    return ready;
}

void MonitorRecorder::stop()
{
    if (!mainloop_)
        return;
    pa_threaded_mainloop_lock(mainloop_);
    if (stream_) {
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    pa_threaded_mainloop_unlock(mainloop_);
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
}

void MonitorRecorder::onRead(pa_stream* stream, size_t, void* self)
{
    auto* recorder = static_cast<MonitorRecorder*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) >= 0 && bytes > 0) {
        std::lock_guard lock(recorder->mutex_);
        const auto* first = static_cast<const int16_t*>(data);
        if (data)
            recorder->samples_.insert(recorder->samples_.end(), first, first + bytes / 2);
        else
            recorder->samples_.resize(recorder->samples_.size() + bytes / 2, 0); // a hole
        pa_stream_drop(stream);
    }
    // The last sample taken came out of the output at or before now.
    std::lock_guard lock(recorder->mutex_);
    recorder->arrivals_.push_back({steadySeconds(Clock::now()), int64_t(recorder->samples_.size())});
}

std::vector<int16_t> MonitorRecorder::samples() const
{
    std::lock_guard lock(mutex_);
    return samples_;
}

double MonitorRecorder::secondsOf(int64_t index) const
{
    // Every arrival gives a time at or after its last sample played; the least delayed one is the
    // truest. Only arrivals shortly after the sample are asked, so that the nominal rate, used from
    // an arrival back to the sample, errs by microseconds: the virtual output runs a few hundred ppm
    // off it, by how much depending on how the sound played into it is cut up. (Counting from sample
    // 0 at the nominal rate made that a false drift of 3-11 ms in 20 s.)
    if (arrivals_.empty())
        return 0;
    auto it = std::lower_bound(arrivals_.begin(), arrivals_.end(), index,
                               [](const Arrival& a, int64_t i) { return a.samples < i; });
    if (it == arrivals_.end())
        --it; // after the last arrival: count on from it
    const auto estimate = [index](const Arrival& a) { return a.seconds - double(a.samples - index) / kRate; };
    double best = estimate(*it);
    for (; it != arrivals_.end() && it->samples - index <= kWindowSamples; ++it)
        best = std::min(best, estimate(*it));
    return best;
}

MonitorRecorder::Clock::time_point MonitorRecorder::timeOf(int64_t index) const
{
    std::lock_guard lock(mutex_);
    const double seconds = secondsOf(index);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

int64_t MonitorRecorder::indexAt(Clock::time_point time) const
{
    std::lock_guard lock(mutex_);
    if (arrivals_.empty())
        return 0;
    const double seconds = steadySeconds(time);
    // The last arrival at or before the time, then a step on the output's own times.
    auto it = std::upper_bound(arrivals_.begin(), arrivals_.end(), seconds,
                               [](double t, const Arrival& a) { return t < a.seconds; });
    if (it != arrivals_.begin())
        --it;
    const int64_t near = it->samples;
    return near + int64_t((seconds - secondsOf(near)) * kRate);
}
