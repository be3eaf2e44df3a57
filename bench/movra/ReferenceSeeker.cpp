/*
 * Opens a file's best video stream with the decoder-thread count the control uses. On each seek it
 * jumps to the keyframe at or before the target, decodes forward, and converts the first frame
 * stamped at or after it. On any open failure the constructor leaves codec_ empty, which isOpen
 * reports. seek uses format_ and codec_ directly, so it needs isOpen to be true.
 */
#include "ReferenceSeeker.h"

#include "MediaSource.h"

ReferenceSeeker::ReferenceSeeker(const QString& path)
{
    if (movra::openContainer(path, format_) != movra::MediaError::None)
        return;
    stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0 ||
        movra::openDecoder(format_.get(), stream_, movra::videoDecodeThreads(), codec_) != movra::MediaError::None) {
        codec_.reset();
        return;
    }
    const AVStream* video = format_->streams[stream_];
    // Media time 0 maps to the stream's first stamp. For example, with start 0 and time base
    // 1/90000, a seek to 2,000,000 µs targets stamp 180000.
    startPts_ = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        format_->streams[i]->discard = int(i) == stream_ ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
}

QImage ReferenceSeeker::seek(int64_t timeUs)
{
    const AVStream* video = format_->streams[stream_];
    const int64_t target = startPts_ + av_rescale_q(timeUs, AVRational{1, 1000000}, video->time_base);
    if (av_seek_frame(format_.get(), stream_, target, AVSEEK_FLAG_BACKWARD) < 0)
        return {};
    // Flushing clears frames still held from the previous seek so none can be returned as this
    // target.
    avcodec_flush_buffers(codec_.get());
    movra::PacketPtr packet(av_packet_alloc());
    movra::FramePtr frame(av_frame_alloc());
    bool draining = false;
    for (;;) {
        if (!draining) {
            if (av_read_frame(format_.get(), packet.get()) < 0) {
                draining = true;
                // At end of file a null packet switches the decoder to draining, so its buffered
                // frames still come out before AVERROR_EOF.
                avcodec_send_packet(codec_.get(), nullptr);
            } else {
                if (packet->stream_index == stream_)
                    avcodec_send_packet(codec_.get(), packet.get());
                av_packet_unref(packet.get());
            }
        }
        int status = 0;
        while ((status = avcodec_receive_frame(codec_.get(), frame.get())) >= 0) {
            // Frames stamped before the target are decoded only as references and are dropped.
            if (frame->best_effort_timestamp >= target)
                return converter_.toImage(frame.get());
            av_frame_unref(frame.get());
        }
        if (draining && status == AVERROR_EOF)
            return {};
    }
}
