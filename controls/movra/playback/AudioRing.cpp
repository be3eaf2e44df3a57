/*
 * Queues device-format sound as stamped chunks, with silence stored as a size alone, and hands the
 * device slices of the oldest chunk together with the media time of their first byte.
 */
#include "AudioRing.h"

#include <algorithm>
#include <cstring>

namespace movra {
namespace {
constexpr double kBufferedSeconds = 0.5; // ahead of the device: rides out a slow decode
}

void AudioRing::setFormat(int bytesPerSecond, int bytesPerFrame, int speedPermille)
{
    capacityBytes_ = int64_t(bytesPerSecond * kBufferedSeconds);
    bytesPerFrame_ = bytesPerFrame;
    // At half speed (500 permille) each byte carries half the media time: 48000 Hz stereo is
    // 192000 bytes per second, about 5.2 microseconds per byte, becoming 2.6.
    usPerByte_ = 1e6 / bytesPerSecond * speedPermille / 1000.0;
}

void AudioRing::clear()
{
    chunks_.clear();
    bytes_ = 0;
    ended_ = false;
}

void AudioRing::push(QByteArray bytes, int64_t startUs)
{
    if (bytes.isEmpty())
        return;
    const int64_t size = bytes.size();
    bytes_ += size;
    chunks_.push_back({std::move(bytes), size, startUs});
}

void AudioRing::pushSilence(int64_t bytes, int64_t startUs)
{
    // Trimmed to whole frames so the device never gets part of a sample; less than one frame
    // queues nothing.
    bytes -= bytes % bytesPerFrame_;
    if (bytes <= 0)
        return;
    bytes_ += bytes;
    chunks_.push_back({QByteArray(), bytes, startUs});
}

int64_t AudioRing::read(char* out, int64_t maxBytes, int64_t& startUs)
{
    if (chunks_.empty() || maxBytes <= 0)
        return 0;
    Chunk& chunk = chunks_.front();
    const int64_t n = std::min(maxBytes, chunk.size - chunk.offset);
    if (chunk.bytes.isEmpty())
        std::memset(out, 0, size_t(n));
    else
        std::memcpy(out, chunk.bytes.constData() + chunk.offset, size_t(n));
    startUs = chunk.startUs + int64_t(double(chunk.offset) * usPerByte_);
    chunk.offset += n;
    if (chunk.offset == chunk.size)
        chunks_.pop_front();
    bytes_ -= n;
    return n;
}

} // namespace movra
