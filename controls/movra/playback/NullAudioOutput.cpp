#include "NullAudioOutput.h"

#include "SoundFeed.h"

#include <algorithm>
#include <chrono>

namespace movra {
namespace {
// How often the device takes sound: often enough that its buffer never runs dry.
constexpr int64_t kPeriodUs = 2000;
} // namespace

NullAudioOutput::NullAudioOutput(const SoundFormat& format, SoundFeed& feed, Device device, const TimeSource& time)
    : format_(format), feed_(feed), device_(device), time_(time),
      bufferBytes_(device.bufferUs * format.bytesPerSecond() / 1000000), scratch_(size_t(format.bytesPerSecond() / 10))
{
    thread_ = std::thread([this] { run(); });
}

NullAudioOutput::~NullAudioOutput()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

AudioOutputFactory NullAudioOutput::factory(Device device, const TimeSource& time)
{
    return [device, &time](const SoundFormat& wanted, SoundFeed& feed) -> std::unique_ptr<AudioOutput> {
        return std::make_unique<NullAudioOutput>(wanted, feed, device, time);
    };
}

void NullAudioOutput::advance()
{
    const int64_t nowUs = time_.nowUs();
    // A period at a time, taking sound before each as the device does on time: whoever asks late
    // (the thread woken late, or a time source that moved in a jump) finds what was played by then.
    while (playing_ && advancedAtUs_ < nowUs) {
        takeSound();
        const int64_t stepUs = std::min(nowUs - advancedAtUs_, kPeriodUs);
        // Run dry, the device stops taking sound, but what it took still reaches the ear.
        const double lastHeard = double(timeline_.writtenBytes() + latencyBytes());
        playedBytes_ = std::min(playedBytes_ + double(stepUs) * format_.bytesPerSecond() / 1e6, lastHeard);
        advancedAtUs_ += stepUs;
    }
    advancedAtUs_ = nowUs;
}

void NullAudioOutput::takeSound()
{
    for (;;) {
        const int64_t queued = std::max<int64_t>(timeline_.writtenBytes() - int64_t(playedBytes_), 0);
        const int64_t room = bufferBytes_ - queued;
        const int64_t want = std::min<int64_t>(room - room % format_.bytesPerFrame(), int64_t(scratch_.size()));
        if (want <= 0)
            return;
        const SoundFeed::Piece piece = feed_.take(scratch_.data(), want);
        if (piece.bytes == 0)
            return;
        timeline_.append(piece.bytes, piece.startUs, piece.usPerByte);
    }
}

int64_t NullAudioOutput::latencyBytes() const
{
    const int64_t bytes = device_.latencyUs * format_.bytesPerSecond() / 1000000;
    return bytes - bytes % format_.bytesPerFrame();
}

void NullAudioOutput::play()
{
    std::lock_guard lock(mutex_);
    advancedAtUs_ = time_.nowUs();
    playing_ = !lost_;
    wake_.notify_all();
}

void NullAudioOutput::pause()
{
    std::lock_guard lock(mutex_);
    advance();
    playing_ = false;
}

void NullAudioOutput::flush()
{
    std::lock_guard lock(mutex_);
    advance();
    timeline_.dropQueued();
    // What was on its way to the ear is gone too; the next sound given is heard a latency after it plays.
    playedBytes_ = double(timeline_.writtenBytes());
    wake_.notify_all();
}

void NullAudioOutput::loseDevice()
{
    std::lock_guard lock(mutex_);
    advance();
    lost_ = true;
    playing_ = false;
}

std::optional<int64_t> NullAudioOutput::heardUs()
{
    std::lock_guard lock(mutex_);
    if (lost_)
        return std::nullopt;
    advance();
    return timeline_.mediaUsAt(std::max<int64_t>(int64_t(playedBytes_) - latencyBytes(), 0));
}

void NullAudioOutput::run()
{
    std::unique_lock lock(mutex_);
    while (!quit_) {
        wake_.wait_for(lock, std::chrono::microseconds(kPeriodUs));
        if (quit_ || lost_)
            continue;
        advance();
        takeSound();
    }
}

} // namespace movra
