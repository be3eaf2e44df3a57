#include "Player.h"

#include "AudioDecoder.h"
#include "AudioRing.h"
#include "Demuxer.h"
#include "NullAudioOutput.h"
#include "SoundFeed.h"
#include "VideoDecoder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <malloc.h>

namespace movra {
namespace {
// Stepping back within a group: this many frames before the target are decoded in full and kept, so
// the steps after the first need no decoding. Other seeks keep only their target: decoding every
// frame before it would make them slower than they need to be.
constexpr int kKeptForSteppingBack = 30;
// When the picture queue runs dry during playback, look again this soon.
constexpr int64_t kStarvedRecheckUs = 5000;
// Share of the distance to the heard sound the clock moves at each picture: small steps, so the
// picture never jumps, yet a few frames close any gap.
constexpr double kFollowFraction = 0.2;
// At play the clock waits for the sound to start moving; a device that does not start within
// this is not waited for longer.
constexpr int64_t kSoundStartWaitUs = 300000;
// How often the clock looks at the sound while it waits for it to start.
constexpr int64_t kAwaitSoundRecheckUs = 2000;
// The silent stand-in for a sound device: it plays nothing, as time runs.
constexpr NullAudioOutput::Device kSilentDevice{20000, 0};
// While the sound plays on the silent clock because its device went away, the device is looked
// for this often (a local server answers or refuses at once).
constexpr int64_t kSoundRetryUs = 1000000;
// Frame and slice threads for the video decoder, as many as FFmpeg picks for the machine's cores
// (as its own tool's -threads 0 does: one frame thread more than cores, so none idles while one
// waits for a reference).
constexpr int kVideoThreadsByFFmpeg = 0;
} // namespace

Player::Player(QObject* parent) : Player(defaultTimeSource(), {}, parent) {}

Player::Player(TimeSource& time, AudioOutputFactory factory, QObject* parent)
    : QObject(parent), factory_(std::move(factory)), time_(time), clock_(time_),
      tick_(time_.alarm([this] { presentTick(); }))
{
    // Damaged files make FFmpeg talk; the control reports errors through its own status instead.
    av_log_set_level(AV_LOG_FATAL);
}

Player::~Player()
{
    close();
    leftovers_.join();
}

MediaError Player::open(const QString& path)
{
    close();
    OpenedMedia opened = openMedia(path);
    if (opened.error != MediaError::None)
        return opened.error;
    info_ = std::move(opened.info);
    container_ = std::move(opened.container);
    AVFormatContext* format = container_.format.get();

    MediaError error = openDecoder(format, info_.videoStream, kVideoThreadsByFFmpeg, videoCodec_);
    if (error != MediaError::None) {
        close();
        return error;
    }
    pipeline_ = std::make_unique<Pipeline>(time_);
    pipeline_->speedPermille = speedPermille_;
    pipeline_->screenSize = screenSize_;
    pipeline_->decodeAhead = false;
    pipeline_->index = std::make_shared<const FrameIndex>(info_.frames);
    pipeline_->frameReady = [this] { QMetaObject::invokeMethod(this, &Player::takeSeekPicture, Qt::QueuedConnection); };
    int audioStream = -1;
    if (info_.hasAudio() && openDecoder(format, info_.audioStream, 1, audioCodec_) == MediaError::None) {
        audioStream = info_.audioStream;
        ring_ = std::make_unique<AudioRing>();
        feed_ = std::make_unique<SoundFeed>(*pipeline_, *ring_);
        soundFormat_ = SoundFormat{};
        if (audioCodec_->sample_rate > 0)
            soundFormat_.rate = audioCodec_->sample_rate;
        soundFormat_.channels = std::clamp(audioCodec_->ch_layout.nb_channels, 1, 2);
        if (!openSoundDevice())
            useSilentOutput();
        audioDecoder_ = std::make_unique<AudioDecoder>(*pipeline_, *ring_, audioCodec_.get(),
                                                       format->streams[audioStream]->time_base, info_.zeroUs,
                                                       soundFormat_.rate, soundFormat_.channels);
    }
    demuxer_ = std::make_unique<Demuxer>(*pipeline_, format, info_.videoStream, audioStream, info_.startPalette);
    videoDecoder_ = std::make_unique<VideoDecoder>(*pipeline_, videoCodec_.get());
    demuxThread_ = std::thread([demuxer = demuxer_.get()] { demuxer->run(); });
    videoThread_ = std::thread([decoder = videoDecoder_.get()] { decoder->run(); });
    if (audioDecoder_)
        audioThread_ = std::thread([decoder = audioDecoder_.get()] { decoder->run(); });
    open_ = true;
    dropped_ = 0;
    underrunsBefore_ = 0;
    if (!opened.indexComplete)
        startIndexScan(path);
    // The first picture follows as a seek's does; one that cannot be decoded is reported then.
    seek(0);
    return MediaError::None;
}

void Player::startIndexScan(const QString& path)
{
    // Each scan has its own flag: one left finishing after a close must not touch the next file.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    scanCancelled_ = cancelled;
    indexing_ = true;
    const int videoStream = info_.videoStream;
    scanThread_ = std::thread([this, path, videoStream, cancelled] {
        auto index = std::make_shared<FrameIndex>(scanFrameIndex(path, videoStream, cancelled.get()));
        if (*cancelled)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, index, cancelled] {
                if (*cancelled || !indexing_)
                    return;
                indexing_ = false;
                // Nothing readable: the frames the container showed at open stay.
                if (index->count() > 0)
                    info_.setFrames(*index);
                {
                    std::lock_guard lock(pipeline_->mutex);
                    pipeline_->index = index;
                }
                emit indexCompleted();
            },
            Qt::QueuedConnection);
    });
}

void Player::close()
{
    tick_->stop();
    playing_ = false;
    playAfterPicture_ = false;
    picturePending_ = false;
    pipelineBehind_ = false;
    endAfterPicture_ = false;
    lastTarget_ = 0;
    indexing_ = false;
    if (scanCancelled_)
        *scanCancelled_ = true;
    if (pipeline_) {
        {
            std::lock_guard lock(pipeline_->mutex);
            pipeline_->quit = true;
            pipeline_->frameReady = nullptr;
            ++pipeline_->serial;
        }
        pipeline_->changed.notify_all();
    }
    // The sound device lives on this thread; it goes first, while the feed and ring it reads still exist.
    audioOutput_.reset();
    silent_ = false;
    awaitingSound_ = false;
    if (soundLost_) {
        soundLost_ = false;
        emit soundDeviceChanged();
    }
    // The threads may be inside a packet: they finish and are freed on a thread of their own, so
    // closing a file never waits for decoding. The previous file's leftovers are long gone by then.
    if (leftovers_.joinable())
        leftovers_.join();
    leftovers_ = std::thread([threads = std::array{std::move(demuxThread_), std::move(videoThread_),
                                                   std::move(audioThread_), std::move(scanThread_)},
                              audioDecoder = std::move(audioDecoder_), videoDecoder = std::move(videoDecoder_),
                              demuxer = std::move(demuxer_), feed = std::move(feed_), ring = std::move(ring_),
                              pipeline = std::move(pipeline_), audioCodec = std::move(audioCodec_),
                              videoCodec = std::move(videoCodec_), container = std::move(container_)]() mutable {
        for (std::thread& t : threads)
            if (t.joinable())
                t.join();
        audioDecoder.reset();
        videoDecoder.reset();
        demuxer.reset();
        feed.reset();
        ring.reset();
        pipeline.reset();
        audioCodec.reset();
        videoCodec.reset();
        // The format context reads through the file: it goes first.
        container.format.reset();
        container.input.reset();
        // A 4K file's pictures are freed in blocks the allocator keeps for reuse; they go back to
        // the system, so a closed file leaves no memory behind.
        malloc_trim(0);
    });
    container_ = {};
    info_ = MediaInfo{};
    screen_ = QImage();
    picture_.reset();
    fullImage_ = QImage();
    frame_ = 0;
    positionUs_ = 0;
    clock_.stop();
    clock_.set(0);
    open_ = false;
}

MediaError Player::seek(int64_t timeUs)
{
    if (!open_)
        return MediaError::NotOpen;
    const bool wasPlaying = playing_;
    halt();
    endAfterPicture_ = false;
    timeUs = std::clamp<int64_t>(timeUs, 0, info_.durationUs);
    const int frame = info_.frames.frameAt(timeUs);
    positionUs_ = timeUs;
    clock_.set(timeUs);

    // While stopped, a picture in the frame cache answers without decoding.
    beginSeek(frame, timeUs, wasPlaying ? nullptr : pipeline_->cache.find(frame));
    if (wasPlaying)
        play(endUs_);
    return MediaError::None;
}

void Player::beginSeek(int frame, int64_t timeUs, FramePtr cached)
{
    const bool fromCache = cached != nullptr;
    {
        std::lock_guard lock(pipeline_->mutex);
        Pipeline& p = *pipeline_;
        ++p.serial;
        p.frameWanted = true;
        p.dropQueued();
        if (ring_)
            ring_->clear();
        // From the cache, the decoder's thread only converts the picture; the decoder is left where
        // it is, and the demuxer rests, until something needs them: a seek the cache cannot
        // answer, or play.
        p.idle = fromCache;
        p.cachedPicture.reset();
        if (fromCache) {
            p.cachedPicture = Pipeline::CachedPicture{std::move(cached), frame, p.serial};
        } else {
            const FrameIndex::SeekPoint from = p.index->seekPointFor(frame);
            const bool backInGroup = frame < lastTarget_ && from.dts == p.index->seekPointFor(lastTarget_).dts;
            p.keepBefore = backInGroup ? kKeptForSteppingBack : 0;
            p.seekPending = true;
            p.seekDts = from.dts;
            p.seekKeyFrame = from.keyFrame;
            p.targetFrame = frame;
            p.targetUs = timeUs;
            p.speedPermille = speedPermille_;
        }
    }
    pipeline_->changed.notify_all();
    dropHeardSound();
    pipelineBehind_ = fromCache;
    picturePending_ = true;
    lastTarget_ = frame;
}

void Player::dropHeardSound()
{
    // Nothing of the old position may be heard: what the device and server hold goes too. (The
    // output takes the pipeline's lock itself, so this is done without it.)
    if (audioOutput_)
        audioOutput_->flush();
}

bool Player::waitForPicture(int timeoutMs)
{
    if (!picturePending_)
        return true;
    {
        std::unique_lock lock(pipeline_->mutex);
        pipeline_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return !pipeline_->frames.empty(); });
    }
    takeSeekPicture();
    return !picturePending_;
}

void Player::takeSeekPicture()
{
    if (!picturePending_)
        return;
    VideoFrame shown;
    {
        std::lock_guard lock(pipeline_->mutex);
        // Only pictures of the current serial reach the queue, so its first entry is the answer.
        if (pipeline_->frames.empty())
            return;
        shown = std::move(pipeline_->frames.front());
        pipeline_->frames.pop_front();
    }
    pipeline_->changed.notify_all();
    picturePending_ = false;
    const bool thenPlay = playAfterPicture_;
    playAfterPicture_ = false;
    const bool thenEnd = endAfterPicture_;
    endAfterPicture_ = false;
    if (shown.end) {
        playing_ = false;
        emit pictureFailed();
    } else {
        show(shown);
        emit frameShown();
    }
    if (thenEnd)
        emit endReached();
    else if (thenPlay && !shown.end)
        startClock();
}

void Player::show(VideoFrame& frame)
{
    screen_ = std::move(frame.screen);
    picture_ = std::move(frame.picture);
    fullImage_ = QImage();
    frame_ = frame.frame;
}

QImage Player::currentImage() const
{
    if (fullImage_.isNull() && picture_)
        fullImage_ = fullConverter_.toImage(picture_.get());
    return fullImage_;
}

void Player::setScreenSize(QSize size)
{
    screenSize_ = size;
    if (!pipeline_)
        return;
    std::lock_guard lock(pipeline_->mutex);
    pipeline_->screenSize = size;
}

void Player::play(int64_t endUs)
{
    if (!open_)
        return;
    halt();
    endAfterPicture_ = false;
    // A device that came back (or appeared) since the sound went silent is used again; the
    // seek to where we are starts its sound at the right sample.
    if (silent_ && openSoundDevice()) {
        seek(positionUs_);
        soundCameBack();
    }
    endUs_ = std::clamp<int64_t>(endUs, 0, info_.durationUs);
    playing_ = true;
    if (pipelineBehind_)
        beginSeek(info_.frames.frameAt(positionUs_), positionUs_, nullptr);
    setDecodeAhead(true);
    // The clock starts with the picture it starts from.
    if (picturePending_)
        playAfterPicture_ = true;
    else
        startClock();
}

void Player::startClock()
{
    clock_.setRate(speedPermille_ / 1000.0);
    clock_.set(positionUs_);
    if (audioOutput_) {
        // The clock starts when the sound does, at the sample heard then.
        soundFromUs_ = audioOutput_->heardUs().value_or(positionUs_);
        audioOutput_->play();
        awaitingSound_ = true;
        awaitingSinceUs_ = time_.nowUs();
        tick_->start(0);
        return;
    }
    clock_.start();
    scheduleTick(positionUs_, positionUs_);
}

bool Player::openSoundDevice()
{
    const AudioOutputFactory factory = factory_ ? factory_ : defaultAudioOutputFactory();
    std::unique_ptr<AudioOutput> device = factory ? factory(soundFormat_, *feed_) : nullptr;
    if (!device)
        return false;
    if (audioOutput_)
        underrunsBefore_ += audioOutput_->underruns();
    audioOutput_ = std::move(device);
    audioOutput_->setVolume(volume_);
    silent_ = false;
    return true;
}

void Player::useSilentOutput()
{
    underrunsBefore_ += audioOutput_ ? audioOutput_->underruns() : 0;
    audioOutput_.reset();
    audioOutput_ = std::make_unique<NullAudioOutput>(soundFormat_, *feed_, kSilentDevice, time_);
    silent_ = true;
    if (playing_ && !playAfterPicture_)
        audioOutput_->play();
}

bool Player::soundEnded()
{
    std::lock_guard lock(pipeline_->mutex);
    return ring_->drained();
}

void Player::halt()
{
    if (!playing_)
        return;
    if (!playAfterPicture_)
        positionUs_ = std::clamp<int64_t>(clock_.nowUs(), 0, endUs_);
    playing_ = false;
    playAfterPicture_ = false;
    awaitingSound_ = false;
    tick_->stop();
    clock_.stop();
    clock_.set(positionUs_);
    if (audioOutput_)
        audioOutput_->pause();
    publishClock(false, positionUs_);
    setDecodeAhead(false);
}

void Player::publishClock(bool running, int64_t mediaUs)
{
    std::lock_guard lock(pipeline_->mutex);
    pipeline_->clock = ClockReading{mediaUs, time_.nowUs(), speedPermille_ / 1000.0, running};
}

void Player::soundCameBack()
{
    if (!soundLost_)
        return;
    soundLost_ = false;
    emit soundDeviceChanged();
}

void Player::retrySoundDevice()
{
    if (!soundLost_ || time_.nowUs() < soundRetryAtUs_)
        return;
    soundRetryAtUs_ = time_.nowUs() + kSoundRetryUs;
    if (!openSoundDevice())
        return;
    // Seeking to where we are starts the new device's sound at the right sample; play goes on.
    seek(positionUs());
    soundCameBack();
}

void Player::setDecodeAhead(bool on)
{
    {
        std::lock_guard lock(pipeline_->mutex);
        pipeline_->decodeAhead = on;
    }
    pipeline_->changed.notify_all();
}

void Player::pause() { halt(); }

int64_t Player::positionUs()
{
    if (!playing_ || playAfterPicture_)
        return positionUs_;
    // Never past the picture shown: when pictures lag, the position says where the screen is.
    const int64_t shownEndUs = frame_ + 1 < info_.frames.count() ? info_.frames.timeUs(frame_ + 1) : endUs_;
    return std::clamp<int64_t>(std::min(clock_.nowUs(), shownEndUs), 0, endUs_);
}

void Player::setSpeed(int permille)
{
    speedPermille_ = permille;
    clock_.setRate(permille / 1000.0);
    // The sound is resampled for one rate per seek; seeking to where we are applies the new one
    // (and drops the sound made for the old rate).
    if (open_ && audioOutput_)
        seek(positionUs());
}

void Player::setVolume(double linear)
{
    volume_ = linear;
    if (audioOutput_)
        audioOutput_->setVolume(linear);
}

int Player::droppedFrames() const
{
    if (!pipeline_)
        return dropped_;
    std::lock_guard lock(pipeline_->mutex);
    return dropped_ + pipeline_->lateDropped;
}

int Player::soundUnderruns() const
{
    return underrunsBefore_ + (audioOutput_ && !silent_ ? audioOutput_->underruns() : 0);
}

int Player::picturesDecoded() const
{
    if (!pipeline_)
        return 0;
    std::lock_guard lock(pipeline_->mutex);
    return pipeline_->picturesDecoded;
}

int Player::decodeErrors() const
{
    if (!pipeline_)
        return 0;
    std::lock_guard lock(pipeline_->mutex);
    return pipeline_->decodeErrors;
}

int64_t Player::clockNowUs()
{
    if (!audioOutput_)
        return clock_.nowUs();
    // A device that went away: playback goes on, silent, on the same clock, and says so.
    if (audioOutput_->lost()) {
        useSilentOutput();
        soundLost_ = true;
        soundRetryAtUs_ = time_.nowUs() + kSoundRetryUs;
        emit soundDeviceChanged();
    }
    const std::optional<int64_t> heardUs = audioOutput_->heardUs();
    if (awaitingSound_) {
        const bool started = heardUs && *heardUs > soundFromUs_;
        if (started || soundEnded() || time_.nowUs() - awaitingSinceUs_ > kSoundStartWaitUs) {
            awaitingSound_ = false;
            clock_.set(started ? *heardUs : positionUs_);
            clock_.start();
        }
        return clock_.nowUs();
    }
    // Sound that ran dry holds the picture until it comes again; sound that has ended does not.
    if (heardUs && !soundEnded())
        clock_.nudge(int64_t(double(*heardUs - clock_.nowUs()) * kFollowFraction));
    return clock_.nowUs();
}

void Player::presentTick()
{
    if (!playing_ || playAfterPicture_)
        return;
    retrySoundDevice();
    if (!playing_ || playAfterPicture_)
        return; // sound came back: its seek restarts playback
    const int64_t now = clockNowUs();
    if (awaitingSound_) {
        tick_->start(kAwaitSoundRecheckUs);
        return;
    }
    if (now >= endUs_) {
        finishAtEnd();
        return;
    }
    VideoFrame due;
    bool haveDue = false;
    int64_t nextDueUs = now + kStarvedRecheckUs;
    {
        std::lock_guard lock(pipeline_->mutex);
        pipeline_->clock = ClockReading{now, time_.nowUs(), speedPermille_ / 1000.0, true};
        auto& frames = pipeline_->frames;
        while (!frames.empty()) {
            VideoFrame& next = frames.front();
            if (next.end) {
                nextDueUs = endUs_;
                break;
            }
            if (next.timeUs > now) {
                nextDueUs = next.timeUs;
                break;
            }
            // Of the pictures already due only the latest is shown; the others are late.
            if (haveDue)
                ++dropped_;
            due = std::move(next);
            haveDue = true;
            frames.pop_front();
        }
        pipeline_->changed.notify_all();
    }
    if (haveDue) {
        show(due);
        emit frameShown();
    }
    scheduleTick(std::min(nextDueUs, endUs_), now);
}

void Player::scheduleTick(int64_t dueUs, int64_t nowUs)
{
    // Rounded up: a tick a microsecond early would find the picture not yet due and go round again.
    const double rate = speedPermille_ / 1000.0;
    tick_->start(std::max<int64_t>(int64_t(std::ceil(double(dueUs - nowUs) / rate)), 0));
}

void Player::finishAtEnd()
{
    halt();
    positionUs_ = endUs_;
    clock_.set(endUs_);
    const int endFrame = info_.frames.frameAt(endUs_);
    bool shown = false;
    {
        // Pictures already decoded up to the end are shown without a new seek.
        std::lock_guard lock(pipeline_->mutex);
        auto& frames = pipeline_->frames;
        while (!frames.empty() && !frames.front().end && frames.front().frame <= endFrame) {
            if (shown)
                ++dropped_;
            show(frames.front());
            frames.pop_front();
            shown = true;
        }
        pipeline_->changed.notify_all();
    }
    if (frame_ != endFrame) {
        // The end is told when its picture is on the screen.
        seek(endUs_);
        endAfterPicture_ = true;
        return;
    }
    if (shown)
        emit frameShown();
    emit endReached();
}

} // namespace movra
