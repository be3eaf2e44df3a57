#include "NullAudioOutput.h"

#include "SoundFeed.h"

#include <algorithm>

namespace movra {
namespace {
// How often the simulated device takes sound: often enough that its buffer never runs dry.
constexpr std::chrono::milliseconds kPeriod{2};
} // namespace

NullAudioOutput::NullAudioOutput(const SoundFormat& format, SoundFeed& feed, Device device)
    : format_(format), feed_(feed), device_(device), scratch_(size_t(format.bytesPerSecond() / 10))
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

AudioOutputFactory NullAudioOutput::factory(Device device)
{
    return [device](const SoundFormat& wanted, SoundFeed& feed) -> std::unique_ptr<AudioOutput> {
        return std::make_unique<NullAudioOutput>(wanted, feed, device);
    };
}

void NullAudioOutput::advance(Clock::time_point now)
{
    if (playing_) {
        // Run dry, the device stops taking sound, but what it took still reaches the ear.
        const double seconds = std::chrono::duration<double>(now - advancedAt_).count();
        const double lastHeard = double(timeline_.writtenBytes() + latencyBytes());
        playedBytes_ = std::min(playedBytes_ + seconds * format_.bytesPerSecond(), lastHeard);
    }
    advancedAt_ = now;
}

int64_t NullAudioOutput::latencyBytes() const
{
    const int64_t bytes = device_.latencyUs * format_.bytesPerSecond() / 1000000;
    return bytes - bytes % format_.bytesPerFrame();
}

void NullAudioOutput::play()
{
    std::lock_guard lock(mutex_);
    advancedAt_ = Clock::now();
    playing_ = !lost_;
    wake_.notify_all();
}

void NullAudioOutput::pause()
{
    std::lock_guard lock(mutex_);
    advance(Clock::now());
    playing_ = false;
}

void NullAudioOutput::flush()
{
    std::lock_guard lock(mutex_);
    advance(Clock::now());
    timeline_.dropQueued();
    playedBytes_ = double(timeline_.writtenBytes() + latencyBytes());
    wake_.notify_all();
}

void NullAudioOutput::loseDevice()
{
    std::lock_guard lock(mutex_);
    advance(Clock::now());
    lost_ = true;
    playing_ = false;
}

std::optional<int64_t> NullAudioOutput::heardUs()
{
    std::lock_guard lock(mutex_);
    if (lost_)
        return std::nullopt;
    advance(Clock::now());
    return timeline_.mediaUsAt(std::max<int64_t>(int64_t(playedBytes_) - latencyBytes(), 0));
}

void NullAudioOutput::run()
{
    const int64_t bufferBytes = device_.bufferUs * format_.bytesPerSecond() / 1000000;
    std::unique_lock lock(mutex_);
    while (!quit_) {
        wake_.wait_for(lock, kPeriod);
        if (quit_ || lost_)
            continue;
        advance(Clock::now());
        for (;;) {
            const int64_t queued = std::max<int64_t>(timeline_.writtenBytes() - int64_t(playedBytes_), 0);
            const int64_t room = bufferBytes - queued;
            const int64_t want = std::min<int64_t>(room - room % format_.bytesPerFrame(), int64_t(scratch_.size()));
            if (want <= 0)
                break;
            const SoundFeed::Piece piece = feed_.take(scratch_.data(), want);
            if (piece.bytes == 0)
                break;
            timeline_.append(piece.bytes, piece.startUs, piece.usPerByte);
        }
    }
}

} // namespace movra
