#include "VideoDecoder.h"

#include <algorithm>
#include <limits>

namespace movra {
namespace {
// Pictures this late make the decoder skip the frames nothing refers to until it catches up, as
// good players do: fewer pictures, but the clock keeps its pace.
constexpr int64_t kFarBehindUs = 100000;
// A picture less than this past its time is left to the presenting side, which passes over it
// only if a later one is due by then: a moment's load on an ordinary clip must not cost a frame.
constexpr int64_t kDroppedWhenLateUs = 100000;
// A decoder this far behind gives up on the packets before the next keyframe it has.
constexpr int64_t kHopelesslyBehindUs = 500000;
// However late, a picture is shown at least this often (in media time), so the screen never
// freezes while the decoder catches up.
constexpr int64_t kLongestWithoutPictureUs = 200000;
} // namespace

VideoDecoder::VideoDecoder(Pipeline& pipeline, AVCodecContext* codec)
    : p_(pipeline), codec_(codec), decoded_(av_frame_alloc()), held_(av_frame_alloc())
{
}

void VideoDecoder::run()
{
    std::unique_lock lock(p_.mutex);
    for (;;) {
        p_.changed.wait(lock, [&] {
            const bool holding = !p_.decodeAhead && delivered_ && decoderSerial_ == p_.serial;
            return p_.quit || p_.cachedPicture || (!p_.videoPackets.empty() && !holding);
        });
        if (p_.quit)
            return;
        if (p_.cachedPicture) {
            Pipeline::CachedPicture cached = std::move(*p_.cachedPicture);
            p_.cachedPicture.reset();
            const QSize size = p_.screenSize;
            lock.unlock();
            QImage screen = converter_.toImage(cached.picture.get(), size);
            queue(VideoFrame{std::move(cached.picture), std::move(screen), cached.frame, index_->timeUs(cached.frame),
                             cached.serial, false});
            lock.lock();
            continue;
        }
        if (lateUs_ > kHopelesslyBehindUs && p_.decodeAhead && delivered_ && !index_->numbersByOutput() &&
            p_.videoPackets.dropBeforeNextKey())
            lateUs_ = 0;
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
        // Pictures before a seek target are only decoded for the frames that refer to them; those
        // that nothing refers to can be skipped outright, which makes seeks much faster. Not the
        // last ones before the target when they are to be kept, nor where pictures are numbered
        // by counting them: a skipped one would throw the count off.
        const bool beforeTarget = !delivered_ && item.packet && item.packet->pts != AV_NOPTS_VALUE &&
                                  !index_->numbersByOutput() &&
                                  index_->frameForPts(item.packet->pts) < targetFrame_ - keptSpan_;
        const bool catchingUp = lateUs_ > kFarBehindUs && !index_->numbersByOutput();
        codec_->skip_frame = beforeTarget || catchingUp ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        if (item.packet)
            ++packetsSent_;
        else
            drained_ = true;
        lock.unlock();
        decodePacket(item.packet.get(), item.serial);
        if (!item.packet)
            queue(VideoFrame{nullptr, {}, 0, 0, item.serial, true});
        lock.lock();
    }
}

void VideoDecoder::startSerial(int serial)
{
    index_ = p_.index;
    // A seek further on from the same keyframe, before the decoder has put out its target, goes
    // on from where the decoder is: the demuxer starts again at the keyframe and the packets the
    // decoder already has are passed over. Every frame skipped so far lies before the old target,
    // so before the new one too.
    const bool goesOn = decoderSerial_ >= 0 && !drained_ && p_.seekDts == keyframeDts_ && p_.targetFrame > lastFrame_ &&
                        p_.targetFrame >= targetFrame_;
    decoderSerial_ = serial;
    targetFrame_ = p_.targetFrame;
    keepBefore_ = keptSpan_ = p_.keepBefore;
    delivered_ = false;
    lateUs_ = 0;
    if (goesOn) {
        packetsToPass_ = packetsSent_;
        return;
    }
    avcodec_flush_buffers(codec_);
    keyframeDts_ = p_.seekDts;
    nextOutput_ = p_.seekKeyFrame;
    packetsSent_ = 0;
    packetsToPass_ = 0;
    drained_ = false;
    lastFrame_ = -1;
    av_frame_unref(held_.get());
}

int VideoDecoder::frameOf(const AVFrame* picture)
{
    if (index_->numbersByOutput())
        return nextOutput_++;
    const int64_t pts = picture->best_effort_timestamp;
    return pts != AV_NOPTS_VALUE ? index_->frameForPts(pts) : lastFrame_ + 1;
}

void VideoDecoder::decodePacket(AVPacket* packet, int serial)
{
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
        {
            std::lock_guard lock(p_.mutex);
            ++p_.picturesDecoded;
        }
        const int frame = frameOf(decoded_.get());
        lastFrame_ = frame;
        keptSpan_ = std::min(keepBefore_, FrameCache::capacityFor(decoded_.get()) - 1);
        // The pictures leading up to a target are what stepping back asks for next.
        if (!stale && !delivered_ && frame <= targetFrame_ && frame >= targetFrame_ - keptSpan_)
            p_.cache.insert(frame, decoded_.get());
        if (stale || (!delivered_ && frame < targetFrame_)) {
            av_frame_unref(held_.get());
            av_frame_move_ref(held_.get(), decoded_.get());
            heldFrame_ = frame;
            continue;
        }
        stale = !deliver(decoded_.get(), frame, serial);
        av_frame_unref(decoded_.get());
    }
    if (stale)
        return;
    // The file ended before the target: show the last picture there was rather than none.
    if (!packet && !delivered_ && held_->format >= 0)
        deliver(held_.get(), heldFrame_, serial);
}

int64_t VideoDecoder::endUsOf(int frame) const
{
    // The last picture is never late: it stays on screen at the end.
    return frame + 1 < index_->count() ? index_->timeUs(frame + 1) : std::numeric_limits<int64_t>::max();
}

bool VideoDecoder::deliver(AVFrame* picture, int frame, int serial)
{
    QSize size;
    {
        std::lock_guard lock(p_.mutex);
        size = p_.screenSize;
        // While playing, a picture whose time is over before it could be shown is let go before
        // conversion; the answer to a seek never is.
        if (delivered_ && p_.decodeAhead && p_.clock.running) {
            lateUs_ = p_.clock.nowUs(p_.time) - endUsOf(frame);
            const bool screenWaits = index_->timeUs(frame) - deliveredUs_ > kLongestWithoutPictureUs;
            if (lateUs_ > kDroppedWhenLateUs && !screenWaits) {
                ++p_.lateDropped;
                return true;
            }
        }
    }
    VideoFrame item;
    item.frame = frame;
    item.timeUs = index_->timeUs(frame);
    item.serial = serial;
    item.screen = converter_.toImage(picture, size);
    item.picture.reset(av_frame_clone(picture));
    if (item.screen.isNull() || !item.picture) {
        std::lock_guard lock(p_.mutex);
        ++p_.decodeErrors;
        return true;
    }
    const int64_t timeUs = item.timeUs;
    if (!queue(std::move(item)))
        return false;
    delivered_ = true;
    deliveredUs_ = timeUs;
    return true;
}

bool VideoDecoder::queue(VideoFrame item)
{
    const int serial = item.serial;
    std::unique_lock lock(p_.mutex);
    p_.changed.wait(lock, [&] { return p_.quit || p_.serial != serial || int(p_.frames.size()) < kMaxQueuedFrames; });
    if (p_.quit || p_.serial != serial)
        return false;
    p_.frames.push_back(std::move(item));
    p_.changed.notify_all();
    // A copy, called outside the lock: close may clear the pipeline's meanwhile.
    const std::function<void()> tell = p_.frameWanted ? p_.frameReady : nullptr;
    p_.frameWanted = false;
    lock.unlock();
    if (tell)
        tell();
    return true;
}

} // namespace movra
