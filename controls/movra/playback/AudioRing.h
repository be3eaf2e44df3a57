#pragma once
#include <QByteArray>
#include <cstdint>
#include <deque>

namespace movra {

// Sound ready for the audio device, in the device's format, each chunk stamped with the media
// time of its first byte. Guarded by the pipeline's mutex; filled by the audio decoder, drained
// by the audio output.
class AudioRing {
public:
    void setFormat(int bytesPerSecond, int speedPermille);
    void clear();
    void push(QByteArray bytes, int64_t startUs);
    // Copies up to maxBytes into out; returns the number copied.
    int64_t read(char* out, int64_t maxBytes);
    void markEnded() { ended_ = true; }

    bool full() const { return bytes_ >= capacityBytes_; }
    bool drained() const { return ended_ && bytes_ == 0; }
    bool hasTime() const { return hasTime_; }
    // Media time of the next byte the device will be given.
    int64_t nextUs() const { return nextUs_; }
    // Media microseconds carried by one byte of device sound (depends on the playback rate).
    double usPerByte() const { return usPerByte_; }

private:
    struct Chunk {
        QByteArray bytes;
        int64_t startUs;
        int offset = 0;
    };
    std::deque<Chunk> chunks_;
    int64_t bytes_ = 0;
    int64_t capacityBytes_ = 0;
    double usPerByte_ = 0;
    int64_t nextUs_ = 0;
    bool hasTime_ = false;
    bool ended_ = false;
};

} // namespace movra
