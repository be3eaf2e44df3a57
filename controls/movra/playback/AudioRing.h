#pragma once
#include <QByteArray>
#include <cstdint>
#include <deque>

namespace movra {

// Sound ready for the audio device, in the device's format, each chunk stamped with the media
// time of its first byte. Guarded by the pipeline's mutex; filled by the audio decoder, drained
// by the audio output's own thread.
class AudioRing {
public:
    void setFormat(int bytesPerSecond, int bytesPerFrame, int speedPermille);
    void clear();
    void push(QByteArray bytes, int64_t startUs);
    // Silence from startUs on: where the file has no sound yet, the device still has to play.
    void pushSilence(int64_t bytes, int64_t startUs);
    // Copies up to maxBytes from the oldest chunk only, so that they share one stamp; returns
    // the number copied and the media time of the first of them.
    int64_t read(char* out, int64_t maxBytes, int64_t& startUs);
    void markEnded() { ended_ = true; }

    bool full() const { return bytes_ >= capacityBytes_; }
    bool empty() const { return bytes_ == 0; }
    bool drained() const { return ended_ && bytes_ == 0; }
    // Media microseconds carried by one byte of device sound (depends on the playback rate).
    double usPerByte() const { return usPerByte_; }

private:
    struct Chunk {
        QByteArray bytes; // empty for silence
        int64_t size = 0;
        int64_t startUs = 0;
        int64_t offset = 0;
    };
    std::deque<Chunk> chunks_;
    int64_t bytes_ = 0;
    int64_t capacityBytes_ = 0;
    int bytesPerFrame_ = 4;
    double usPerByte_ = 0;
    bool ended_ = false;
};

} // namespace movra
