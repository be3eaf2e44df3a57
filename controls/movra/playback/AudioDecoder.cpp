/*
 * Decodes a file's sound on its own thread and feeds an AudioRing with 16-bit interleaved samples
 * at the device's channel count, each block stamped with its time. run takes packets from the
 * shared Pipeline under its mutex; each carries a serial, and packets of an old serial are dropped
 * while the first of a new serial takes the pipeline's seek target and speed, resets codec and
 * resampler and sets the ring's format. Gaps between stamps become silence and sound before the
 * target is cut off, so the ring's times follow the clock. Each wait on the shared condition ends
 * on quit, on a serial change or when the ring has room.
 */
#include "AudioDecoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace movra {
namespace {
constexpr int kBytesPerSample = 2; // the device is fed 16-bit samples
// Coded sound leaves small seams between frames (rounded stamps, codec priming); only a gap
// longer than this is played as silence.
constexpr int64_t kLargestSeamUs = 5000;
} // namespace

AudioDecoder::AudioDecoder(Pipeline& pipeline, AudioRing& ring, AVCodecContext* codec, AVRational timeBase,
                           int64_t zeroUs, int deviceRate, int deviceChannels)
    : p_(pipeline), ring_(ring), codec_(codec), timeBase_(timeBase), zeroUs_(zeroUs), deviceRate_(deviceRate),
      deviceChannels_(deviceChannels), decoded_(av_frame_alloc())
{
}

void AudioDecoder::run()
{
    std::unique_lock lock(p_.mutex);
    for (;;) {
        // Sleeps until there is a packet or the pipeline shuts down.
        p_.changed.wait(lock, [&] { return p_.quit || !p_.audioPackets.empty(); });
        if (p_.quit)
            return;
        QueuedPacket item = p_.audioPackets.pop();
        // The queue changed; others waiting on the pipeline are woken to see it.
        p_.changed.notify_all();
        // Packets queued before the latest seek are dropped unread.
        if (item.serial != p_.serial)
            continue;
        if (item.serial != decoderSerial_) {
            // The first packet after a seek: target and speed are read under the lock. At 48000 Hz
            // stereo the ring gets 192000 bytes a second and 4 bytes a sample frame.
            decoderSerial_ = item.serial;
            targetUs_ = p_.targetUs;
            speedPermille_ = p_.speedPermille;
            nextUs_ = targetUs_;
            firstAfterSeek_ = true;
            ring_.setFormat(deviceRate_ * deviceChannels_ * kBytesPerSample, deviceChannels_ * kBytesPerSample,
                            speedPermille_);
            // Codec work is done without the lock, so the pipeline is never held during it.
            lock.unlock();
            restart();
            lock.lock();
        }
        lock.unlock();
        decodePacket(item.packet.get(), item.serial);
        lock.lock();
        // A null packet marks the end of the stream; the ring is told only if no seek came
        // meanwhile.
        if (!item.packet && item.serial == p_.serial) {
            ring_.markEnded();
            p_.changed.notify_all();
        }
    }
}

void AudioDecoder::restart()
{
    avcodec_flush_buffers(codec_);
    resampler_.reset();
}

void AudioDecoder::decodePacket(AVPacket* packet, int serial)
{
    // A null packet drains the codec, so its refusal still lets buffered frames out.
    if (avcodec_send_packet(codec_, packet) < 0 && packet)
        return; // a damaged sound packet is skipped; the picture goes on
    while (avcodec_receive_frame(codec_, decoded_.get()) >= 0) {
        const bool fresh = convert(decoded_.get(), serial);
        av_frame_unref(decoded_.get());
        // A seek or quit came while pushing; the rest of this packet's frames are dropped.
        if (!fresh)
            return;
    }
}

bool AudioDecoder::convert(AVFrame* frame, int serial)
{
    // Frames with no rate or no samples are skipped.
    if (frame->sample_rate <= 0 || frame->nb_samples <= 0)
        return true;
    // Built from the first frame after a restart and reused until the next one.
    if (!resampler_) {
        AVChannelLayout in{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&in, std::max(frame->ch_layout.nb_channels, 1));
        else
            av_channel_layout_copy(&in, &frame->ch_layout);
        AVChannelLayout out{};
        av_channel_layout_default(&out, deviceChannels_);
        // Playing the sound at another rate: resample it as if the device ran slower or faster.
        const int outRate = int(int64_t(deviceRate_) * 1000 / speedPermille_);
        SwrContext* raw = nullptr;
        const int status = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, outRate, &in,
                                               AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        resampler_.reset(raw);
        // On failure this frame is dropped and the next one tries again.
        if (status < 0 || swr_init(resampler_.get()) < 0) {
            resampler_.reset();
            return true;
        }
    }
    const int64_t ts = frame->best_effort_timestamp;
    // The stamp in microseconds from the stream's zero; a frame without one follows on from the
    // last.
    int64_t startUs = ts != AV_NOPTS_VALUE ? av_rescale_q(ts, timeBase_, AVRational{1, 1000000}) - zeroUs_ : nextUs_;
    // A stamp that goes back (a damaged file) would turn the clock back: the sound plays on.
    if (!firstAfterSeek_ && startUs < nextUs_ - kLargestSeamUs)
        startUs = nextUs_;
    firstAfterSeek_ = false;
    // 1024 samples at 48000 Hz last 21333 µs.
    const int64_t frameUs = int64_t(frame->nb_samples) * 1000000 / frame->sample_rate;
    // Sound that starts after the picture (or pauses in the file) is silence until it comes,
    // so that every sample plays at its own time.
    const int64_t gapFromUs = std::max(nextUs_, targetUs_);
    const int64_t gapUs = startUs - gapFromUs;
    nextUs_ = startUs + frameUs;
    // A frame ending at or before the seek target is dropped.
    if (nextUs_ <= targetUs_)
        return true;
    if (gapUs > kLargestSeamUs && !pushSilence(gapFromUs, gapUs, serial))
        return false;

    const int outRate = int(int64_t(deviceRate_) * 1000 / speedPermille_);
    // An upper bound, counting samples the resampler still holds.
    const int maxOut = swr_get_out_samples(resampler_.get(), frame->nb_samples);
    if (maxOut <= 0)
        return true;
    QByteArray bytes(qsizetype(maxOut) * deviceChannels_ * kBytesPerSample, Qt::Uninitialized);
    uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(bytes.data())};
    const int produced = swr_convert(resampler_.get(), outPlanes, maxOut,
                                     const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (produced <= 0)
        return true;
    bytes.truncate(qsizetype(produced) * deviceChannels_ * kBytesPerSample);
    if (startUs < targetUs_) {
        // The frame straddles the seek target: drop its leading part.
        const int64_t cutSamples = (targetUs_ - startUs) * outRate / 1000000;
        const qsizetype cutBytes = qsizetype(cutSamples) * deviceChannels_ * kBytesPerSample;
        bytes.remove(0, std::min(cutBytes, bytes.size()));
        startUs = targetUs_;
    }
    std::unique_lock lock(p_.mutex);
    // Waits for room in the ring; a seek or quit while waiting drops the frame.
    p_.changed.wait(lock, [&] { return p_.quit || p_.serial != serial || !ring_.full(); });
    if (p_.quit || p_.serial != serial)
        return false;
    ring_.push(std::move(bytes), startUs);
    p_.changed.notify_all();
    return true;
}

bool AudioDecoder::pushSilence(int64_t fromUs, int64_t lengthUs, int serial)
{
    std::unique_lock lock(p_.mutex);
    p_.changed.wait(lock, [&] { return p_.quit || p_.serial != serial || !ring_.full(); });
    if (p_.quit || p_.serial != serial)
        return false;
    // The gap's length is turned into bytes at the ring's own rate, stamped where the gap starts.
    ring_.pushSilence(int64_t(double(lengthUs) / ring_.usPerByte()), fromUs);
    p_.changed.notify_all();
    return true;
}

} // namespace movra
