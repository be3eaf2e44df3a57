#include "VideoDecoder.h"

namespace movra {

VideoDecoder::VideoDecoder(Pipeline& pipeline, AVCodecContext* codec, const FrameIndex& index)
    : p_(pipeline), codec_(codec), index_(index), decoded_(av_frame_alloc()), held_(av_frame_alloc()) {}

void VideoDecoder::run() {
    std::unique_lock lock(p_.mutex);
    for (;;) {
        p_.changed.wait(lock, [&] {
            const bool holding = !p_.decodeAhead && delivered_ && decoderSerial_ == p_.serial;
            return p_.quit || (!p_.videoPackets.empty() && !holding);
        });
        if (p_.quit)
            return;
        QueuedPacket item = p_.videoPackets.pop();
        p_.changed.notify_all();
        if (item.serial != p_.serial)
            continue;
        if (item.serial != decoderSerial_)
            startSerial(item.serial);
        if (item.packet && packetsToPass_ > 0) {
            --packetsToPass_;
            continue;
        }
        // Pictures before a seek target are only decoded for the frames that refer to them;
        // those that nothing refers to can be skipped outright, which makes seeks much faster.
        const bool beforeTarget = !delivered_ && item.packet && item.packet->pts != AV_NOPTS_VALUE &&
                                  index_.frameForPts(item.packet->pts) < targetFrame_;
        codec_->skip_frame = beforeTarget ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        if (item.packet)
            ++packetsSent_;
        else
            drained_ = true;
        lock.unlock();
        decodePacket(item.packet.get(), item.serial);
        lock.lock();
        if (!item.packet && item.serial == p_.serial) {
            p_.frames.push_back(VideoFrame{{}, 0, 0, item.serial, true});
            p_.changed.notify_all();
        }
    }
}

void VideoDecoder::startSerial(int serial) {
    // A seek further on from the same keyframe, before the decoder has put out its target, goes
    // on from where the decoder is: the demuxer starts again at the keyframe and the packets the
    // decoder already has are passed over. Every frame skipped so far lies before the old target,
    // so before the new one too.
    const bool goesOn = decoderSerial_ >= 0 && !drained_ && p_.seekDts == keyframeDts_ &&
                        p_.targetFrame > lastFrame_ && p_.targetFrame >= targetFrame_;
    decoderSerial_ = serial;
    targetFrame_ = p_.targetFrame;
    delivered_ = false;
    if (goesOn) {
        packetsToPass_ = packetsSent_;
        return;
    }
    avcodec_flush_buffers(codec_);
    keyframeDts_ = p_.seekDts;
    packetsSent_ = 0;
    packetsToPass_ = 0;
    drained_ = false;
    lastFrame_ = -1;
    av_frame_unref(held_.get());
}

void VideoDecoder::decodePacket(AVPacket* packet, int serial) {
    if (avcodec_send_packet(codec_, packet) < 0) {
        std::lock_guard lock(p_.mutex);
        ++p_.decodeErrors;
        if (packet)
            return;
    }
    // After a seek made this serial stale the pictures already decoded are still taken out, so a
    // seek that goes on from here finds the decoder ready for its next packet.
    bool stale = false;
    for (;;) {
        const int status = avcodec_receive_frame(codec_, decoded_.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            break;
        if (status < 0) {
            std::lock_guard lock(p_.mutex);
            ++p_.decodeErrors;
            break;
        }
        const int64_t pts = decoded_->best_effort_timestamp;
        const int frame = pts != AV_NOPTS_VALUE ? index_.frameForPts(pts) : lastFrame_ + 1;
        lastFrame_ = frame;
        if (stale || (!delivered_ && frame < targetFrame_)) {
            av_frame_unref(held_.get());
            av_frame_move_ref(held_.get(), decoded_.get());
            continue;
        }
        stale = !deliver(decoded_.get(), serial);
        av_frame_unref(decoded_.get());
    }
    if (stale)
        return;
    // The file ended before the target: show the last picture there was rather than none.
    if (!packet && !delivered_ && held_->format >= 0)
        deliver(held_.get(), serial);
}

bool VideoDecoder::deliver(AVFrame* frame, int serial) {
    VideoFrame item;
    const int64_t pts = frame->best_effort_timestamp;
    item.frame = pts != AV_NOPTS_VALUE ? index_.frameForPts(pts) : lastFrame_;
    item.timeUs = index_.timeUs(item.frame);
    item.serial = serial;
    item.image = toImage(frame);
    if (item.image.isNull()) {
        std::lock_guard lock(p_.mutex);
        ++p_.decodeErrors;
        return true;
    }
    std::unique_lock lock(p_.mutex);
    p_.changed.wait(lock, [&] {
        return p_.quit || p_.serial != serial || int(p_.frames.size()) < kMaxQueuedFrames;
    });
    if (p_.quit || p_.serial != serial)
        return false;
    p_.frames.push_back(std::move(item));
    delivered_ = true;
    p_.changed.notify_all();
    return true;
}

namespace {
// The JPEG-range formats are deprecated in swscale: the plain format with the full range flag
// is the same picture.
AVPixelFormat withoutJpegRange(AVPixelFormat format, bool& fullRange) {
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: fullRange = true; return AV_PIX_FMT_YUV411P;
    default: return format;
    }
}
} // namespace

QImage VideoDecoder::toImage(const AVFrame* frame) {
    if (frame->width <= 0 || frame->height <= 0)
        return {};
    bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat source = withoutJpegRange(AVPixelFormat(frame->format), fullRange);
    // Decoders may change size or pixel format mid-stream; the cached context follows them.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height, source,
                                       frame->width, frame->height, AV_PIX_FMT_RGB32, SWS_BICUBIC,
                                       nullptr, nullptr, nullptr));
    if (!scaler_)
        return {};
    const int colourSpace = frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(colourSpace), fullRange ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return {};
    return image;
}

} // namespace movra
