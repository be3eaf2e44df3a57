#include "AudioRing.h"

#include <algorithm>
#include <cstring>

namespace movra {
namespace {
constexpr double kBufferedSeconds = 0.5;   // ahead of the device: rides out a slow decode
}

void AudioRing::setFormat(int bytesPerSecond, int speedPermille) {
    capacityBytes_ = int64_t(bytesPerSecond * kBufferedSeconds);
    usPerByte_ = 1e6 / bytesPerSecond * speedPermille / 1000.0;
}

void AudioRing::clear() {
    chunks_.clear();
    bytes_ = 0;
    hasTime_ = false;
    ended_ = false;
}

void AudioRing::push(QByteArray bytes, int64_t startUs) {
    if (bytes.isEmpty())
        return;
    bytes_ += bytes.size();
    chunks_.push_back({std::move(bytes), startUs});
}

int64_t AudioRing::read(char* out, int64_t maxBytes) {
    int64_t copied = 0;
    while (copied < maxBytes && !chunks_.empty()) {
        Chunk& chunk = chunks_.front();
        const int64_t n = std::min<int64_t>(maxBytes - copied, chunk.bytes.size() - chunk.offset);
        std::memcpy(out + copied, chunk.bytes.constData() + chunk.offset, size_t(n));
        copied += n;
        chunk.offset += int(n);
        nextUs_ = chunk.startUs + int64_t(chunk.offset * usPerByte_);
        hasTime_ = true;
        if (chunk.offset == chunk.bytes.size())
            chunks_.pop_front();
    }
    bytes_ -= copied;
    return copied;
}

} // namespace movra
