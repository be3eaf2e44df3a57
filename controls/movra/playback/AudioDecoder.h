#pragma once
#include "AudioRing.h"
#include "Pipeline.h"

namespace movra {

// Decodes the sound packets and resamples them to the device format. Playback rates other than
// normal are done by plain resampling: the sound is played faster or slower, and its pitch moves
// with it. After a seek, sound before the new position is cut away, and where the file has no
// sound yet the device is given silence.
class AudioDecoder {
public:
    AudioDecoder(Pipeline& pipeline, AudioRing& ring, AVCodecContext* codec, AVRational timeBase, int64_t zeroUs,
                 int deviceRate, int deviceChannels);
    void run();

private:
    void restart();
    void decodePacket(AVPacket* packet, int serial);
    bool convert(AVFrame* frame, int serial);
    bool pushSilence(int64_t fromUs, int64_t lengthUs, int serial);

    Pipeline& p_;
    AudioRing& ring_;
    AVCodecContext* codec_;
    AVRational timeBase_;
    int64_t zeroUs_;
    int deviceRate_;
    int deviceChannels_;
    SwrPtr resampler_;
    FramePtr decoded_;
    int decoderSerial_ = -1;
    int64_t targetUs_ = 0;
    int speedPermille_ = 1000;
    int64_t nextUs_ = 0; // expected start of the next frame when stamps are missing
    bool firstAfterSeek_ = true;
};

} // namespace movra
