#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace movra {

// What an audio device has been given, byte by byte of its stream, so that the media time of the
// byte it plays now can be told. Written by the output's thread, read by the UI thread.
class SoundTimeline {
public:
    // Records `bytes` given to the device after everything before, starting at media time startUs.
    void append(int64_t bytes, int64_t startUs, double usPerByte);
    // The device dropped everything it held: what was given before no longer plays.
    void dropQueued();
    // The device starts a new stream: nothing given counts, and bytes count from zero.
    void restart();
    int64_t writtenBytes() const;
    // Media time of the stream byte the device plays now. Before the first byte given since the
    // last drop that byte's time (the sound is about to start there); past the last byte given,
    // the end of it (the device ran dry); none when nothing was given.
    std::optional<int64_t> mediaUsAt(int64_t playedBytes);

private:
    struct Span {
        int64_t offset; // stream byte of its first sample
        int64_t bytes;
        int64_t startUs;
        double usPerByte;
    };
    mutable std::mutex mutex_;
    std::deque<Span> spans_;
    int64_t written_ = 0;
};

} // namespace movra
