/*
 * Spans map runs of stream bytes to media time; append merges seamless pieces or adds a span at
 * the running byte count, and mediaUsAt pops spans played past before reading the front one, all
 * under one mutex.
 */
#include "SoundTimeline.h"

namespace movra {

void SoundTimeline::append(int64_t bytes, int64_t startUs, double usPerByte)
{
    if (bytes <= 0)
        return;
    std::lock_guard lock(mutex_);
    // E.g. a span starting at 1000 us with 4000 bytes at 0.25 us/byte ends at 2000 us; a piece at
    // 2000 us with that rate extends it.
    Span* last = spans_.empty() ? nullptr : &spans_.back();
    // Pieces of one chunk follow each other seamlessly; one span keeps the lookup short.
    if (last && last->usPerByte == usPerByte &&
        std::llabs(last->startUs + int64_t(double(last->bytes) * usPerByte) - startUs) <= 1)
        last->bytes += bytes;
    else
        spans_.push_back({written_, bytes, startUs, usPerByte});
    written_ += bytes;
}

void SoundTimeline::dropQueued()
{
    std::lock_guard lock(mutex_);
    spans_.clear();
}

void SoundTimeline::restart()
{
    std::lock_guard lock(mutex_);
    spans_.clear();
    written_ = 0;
}

int64_t SoundTimeline::writtenBytes() const
{
    std::lock_guard lock(mutex_);
    return written_;
}

std::optional<int64_t> SoundTimeline::mediaUsAt(int64_t playedBytes)
{
    std::lock_guard lock(mutex_);
    while (spans_.size() > 1 && spans_[1].offset <= playedBytes)
        spans_.pop_front();
    if (spans_.empty())
        return std::nullopt;
    const Span& span = spans_.front();
    if (playedBytes < span.offset)
        return span.startUs;
    // Clamped, so past the span's last byte the time stays at its end.
    playedBytes = std::min(playedBytes, span.offset + span.bytes);
    return span.startUs + int64_t(double(playedBytes - span.offset) * span.usPerByte);
}

} // namespace movra
