#pragma once
#include "AudioRing.h"
#include "Pipeline.h"

namespace movra {

// The audio output's tap on the audio ring: called from the output's own thread, it takes the
// pipeline's lock only for the copy and wakes the decoder that waits for room.
class SoundFeed {
public:
    SoundFeed(Pipeline& pipeline, AudioRing& ring) : p_(pipeline), ring_(ring) {}

    struct Piece {
        int64_t bytes = 0;   // copied; 0 when the ring is empty
        int64_t startUs = 0; // media time of the first byte
        double usPerByte = 0;
        bool ended = false; // no more sound follows until the next seek
    };
    Piece take(char* out, int64_t maxBytes);

private:
    Pipeline& p_;
    AudioRing& ring_;
};

} // namespace movra
