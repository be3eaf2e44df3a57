#include "Demuxer.h"

#include <cstring>

namespace movra {
namespace {
// Reading stops when every stream has this much waiting: enough to ride out a slow stretch of
// decoding, little enough that a seek throws away little.
constexpr int64_t kEnoughQueuedUs = 1000000;
// For streams whose packets carry no durations, a count stands in.
constexpr int kEnoughPackets = 30;
// The packets of all streams together: past this, a video decoder that cannot keep up loses its
// oldest packets up to the next keyframe, so that the sound, read from the same file, keeps coming.
constexpr int64_t kMaxQueuedBytes = 64 * 1024 * 1024;

bool hasEnough(const PacketQueue& queue)
{
    return queue.durationUs() >= kEnoughQueuedUs || (queue.durationUs() == 0 && queue.count() >= kEnoughPackets);
}
} // namespace

Demuxer::Demuxer(Pipeline& pipeline, AVFormatContext* format, int videoStream, int audioStream,
                 QByteArray startPalette)
    : p_(pipeline), format_(format), videoStream_(videoStream), audioStream_(audioStream),
      startPalette_(std::move(startPalette))
{
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const bool used = int(i) == videoStream_ || int(i) == audioStream_;
        format_->streams[i]->discard = used ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

bool Demuxer::queuesFull()
{
    const bool soundWanted = audioStream_ >= 0 && !hasEnough(p_.audioPackets);
    if (p_.videoPackets.bytes() + p_.audioPackets.bytes() > kMaxQueuedBytes) {
        // Only while playing, once the picture of the last seek is out; and where pictures are
        // numbered by counting them, none may go missing: the sound waits then.
        const bool mayDrop = p_.decodeAhead && !p_.frameWanted && !p_.index->numbersByOutput();
        if (!soundWanted || !mayDrop || !p_.videoPackets.dropBeforeNextKey())
            return true;
        p_.changed.notify_all();
    }
    return !soundWanted && hasEnough(p_.videoPackets);
}

int64_t Demuxer::durationUsOf(const AVPacket* packet) const
{
    if (packet->duration <= 0)
        return 0;
    return av_rescale_q(packet->duration, format_->streams[packet->stream_index]->time_base, AVRational{1, 1000000});
}

void Demuxer::reposition(int64_t dts)
{
    if (av_seek_frame(format_, videoStream_, dts, AVSEEK_FLAG_BACKWARD) >= 0)
        return;
    // Some damaged files refuse a timestamp seek; decoding from the start still finds the frame.
    if (avformat_seek_file(format_, videoStream_, INT64_MIN, INT64_MIN, dts, 0) < 0)
        av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_BACKWARD);
}

void Demuxer::run()
{
    PacketPtr packet(av_packet_alloc());
    bool ended = false;
    // Some containers (QuickTime with B-frames) take the seek stamp as a presentation time and
    // land a whole keyframe interval early; the video packets before the keyframe asked for are
    // dropped here rather than decoded for nothing.
    int64_t keyframeDts = AV_NOPTS_VALUE;
    // FFmpeg hands a file's palette to the first packet it ever reads (which reading the index may
    // have taken), not to the first after a seek; without it the decoder would paint with an empty
    // (black) palette. The container stands at its start when playback begins.
    bool paletteDue = !startPalette_.isEmpty();
    std::unique_lock lock(p_.mutex);
    for (;;) {
        p_.changed.wait(lock, [&] { return p_.quit || p_.seekPending || (!ended && !p_.idle && !queuesFull()); });
        if (p_.quit)
            return;
        if (p_.seekPending) {
            p_.seekPending = false;
            const int64_t dts = p_.seekDts;
            lock.unlock();
            reposition(dts);
            lock.lock();
            ended = false;
            keyframeDts = dts;
            paletteDue = !startPalette_.isEmpty();
            continue;
        }
        const int serial = p_.serial;
        lock.unlock();
        const int status = av_read_frame(format_, packet.get());
        lock.lock();
        if (p_.seekPending || serial != p_.serial) {
            av_packet_unref(packet.get());
            continue;
        }
        if (status == AVERROR(EAGAIN))
            continue;
        if (status < 0) {
            // End of file, or a read error in a damaged one: either way nothing more comes.
            ended = true;
            p_.videoPackets.push(nullptr, serial, 0);
            if (audioStream_ >= 0)
                p_.audioPackets.push(nullptr, serial, 0);
            p_.changed.notify_all();
            continue;
        }
        PacketQueue* queue = packet->stream_index == videoStream_   ? &p_.videoPackets
                             : packet->stream_index == audioStream_ ? &p_.audioPackets
                                                                    : nullptr;
        if (queue == &p_.videoPackets && keyframeDts != AV_NOPTS_VALUE) {
            const int64_t dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            if (dts != AV_NOPTS_VALUE && dts < keyframeDts)
                queue = nullptr;
            else
                keyframeDts = AV_NOPTS_VALUE;
        }
        if (!queue) {
            av_packet_unref(packet.get());
            continue;
        }
        if (queue == &p_.videoPackets && paletteDue) {
            paletteDue = false;
            if (!av_packet_get_side_data(packet.get(), AV_PKT_DATA_PALETTE, nullptr))
                if (uint8_t* palette = av_packet_new_side_data(packet.get(), AV_PKT_DATA_PALETTE, AVPALETTE_SIZE))
                    std::memcpy(palette, startPalette_.constData(), AVPALETTE_SIZE);
        }
        const int64_t durationUs = durationUsOf(packet.get());
        PacketPtr owned(av_packet_alloc());
        av_packet_move_ref(owned.get(), packet.get());
        queue->push(std::move(owned), serial, durationUs);
        p_.changed.notify_all();
    }
}

} // namespace movra
