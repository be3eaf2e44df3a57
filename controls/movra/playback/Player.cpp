#include "Player.h"

#include "AudioDecoder.h"
#include "AudioRing.h"
#include "Demuxer.h"
#include "NullAudioOutput.h"
#include "SoundFeed.h"
#include "VideoDecoder.h"

#include <algorithm>
#include <chrono>

namespace movra {
namespace {
// A seek waits this long at most for its picture; decoding one GOP takes milliseconds, so only a
// pathological file gets near it, and the UI thread is never held longer.
constexpr std::chrono::milliseconds kSeekWait{5000};
// When the picture queue runs dry during playback, look again this soon.
constexpr int64_t kStarvedRecheckUs = 5000;
// Share of the distance to the heard sound the clock moves at each picture: small steps, so the
// picture never jumps, yet a few frames close any gap.
constexpr double kFollowFraction = 0.2;
// At play the clock waits for the sound to start moving; a device that does not start within
// this is not waited for longer.
constexpr std::chrono::milliseconds kSoundStartWait{300};
// How often the clock looks at the sound while it waits for it to start.
constexpr int kAwaitSoundRecheckMs = 2;
// The silent stand-in for a sound device: it plays nothing, at the real-time rate.
constexpr NullAudioOutput::Device kSilentDevice{20000, 0};
}

Player::Player(QObject* parent) : QObject(parent) {
    // Damaged files make FFmpeg talk; the control reports errors through its own status instead.
    av_log_set_level(AV_LOG_FATAL);
    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &Player::presentTick);
}

Player::~Player() {
    close();
}

MediaError Player::open(const QString& path) {
    close();
    ProbeResult probe = probeMedia(path);
    if (probe.error != MediaError::None)
        return probe.error;
    info_ = std::move(probe.info);

    MediaError error = openContainer(path, format_);
    if (error == MediaError::None)
        error = openDecoder(format_.get(), info_.videoStream, videoDecodeThreads(), videoCodec_);
    if (error != MediaError::None) {
        close();
        return error;
    }
    pipeline_ = std::make_unique<Pipeline>();
    pipeline_->speedPermille = speedPermille_;
    pipeline_->decodeAhead = false;
    int audioStream = -1;
    if (info_.hasAudio() && openDecoder(format_.get(), info_.audioStream, 1, audioCodec_) == MediaError::None) {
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
                                                       format_->streams[audioStream]->time_base, info_.zeroUs,
                                                       soundFormat_.rate, soundFormat_.channels);
    }
    demuxer_ = std::make_unique<Demuxer>(*pipeline_, format_.get(), info_.videoStream, audioStream);
    videoDecoder_ = std::make_unique<VideoDecoder>(*pipeline_, videoCodec_.get(), info_.frames);
    demuxThread_ = std::thread([this] { demuxer_->run(); });
    videoThread_ = std::thread([this] { videoDecoder_->run(); });
    if (audioDecoder_)
        audioThread_ = std::thread([this] { audioDecoder_->run(); });
    open_ = true;
    dropped_ = 0;

    error = seek(0);
    if (error != MediaError::None) {
        close();
        return error;
    }
    return MediaError::None;
}

void Player::close() {
    tick_.stop();
    playing_ = false;
    if (pipeline_) {
        {
            std::lock_guard lock(pipeline_->mutex);
            pipeline_->quit = true;
            ++pipeline_->serial;
        }
        pipeline_->changed.notify_all();
    }
    for (std::thread* t : {&demuxThread_, &videoThread_, &audioThread_})
        if (t->joinable())
            t->join();
    audioOutput_.reset();
    silent_ = false;
    awaitingSound_ = false;
    audioDecoder_.reset();
    videoDecoder_.reset();
    demuxer_.reset();
    feed_.reset();
    ring_.reset();
    pipeline_.reset();
    audioCodec_.reset();
    videoCodec_.reset();
    format_.reset();
    info_ = MediaInfo{};
    image_ = QImage();
    frame_ = 0;
    positionUs_ = 0;
    clock_.stop();
    clock_.set(0);
    open_ = false;
}

MediaError Player::seek(int64_t timeUs) {
    if (!open_)
        return MediaError::NotOpen;
    const bool wasPlaying = playing_;
    halt();
    timeUs = std::clamp<int64_t>(timeUs, 0, info_.durationUs);
    const int frame = info_.frames.frameAt(timeUs);

    MediaError error = MediaError::None;
    {
        std::unique_lock lock(pipeline_->mutex);
        Pipeline& p = *pipeline_;
        ++p.serial;
        p.seekPending = true;
        p.seekDts = info_.frames.seekDtsFor(frame);
        p.targetFrame = frame;
        p.targetUs = timeUs;
        p.speedPermille = speedPermille_;
        p.videoPackets.clear();
        p.audioPackets.clear();
        p.frames.clear();
        if (ring_)
            ring_->clear();
        p.changed.notify_all();
    }
    // Nothing of the old position may be heard: what the device and server hold goes too. (The
    // output takes the pipeline's lock itself, so this is done without it.)
    if (audioOutput_)
        audioOutput_->flush();
    {
        std::unique_lock lock(pipeline_->mutex);
        Pipeline& p = *pipeline_;
        // Only pictures of the current serial reach the queue, so its first entry is the answer.
        if (!p.changed.wait_for(lock, kSeekWait, [&] { return !p.frames.empty(); })) {
            error = MediaError::SeekTimedOut;
        } else {
            VideoFrame shown = std::move(p.frames.front());
            p.frames.pop_front();
            p.changed.notify_all();
            if (shown.end) {
                error = MediaError::DecodeFailed;
            } else {
                image_ = std::move(shown.image);
                frame_ = shown.frame;
            }
        }
    }
    positionUs_ = timeUs;
    clock_.set(timeUs);
    emit frameShown();
    if (wasPlaying && error == MediaError::None)
        play(endUs_);
    return error;
}

void Player::play(int64_t endUs) {
    if (!open_)
        return;
    halt();
    // A device that came back (or appeared) since the sound went silent is used again; the
    // seek to where we are starts its sound at the right sample.
    if (silent_ && openSoundDevice())
        seek(positionUs_);
    endUs_ = std::clamp<int64_t>(endUs, 0, info_.durationUs);
    playing_ = true;
    clock_.setRate(speedPermille_ / 1000.0);
    clock_.set(positionUs_);
    setDecodeAhead(true);
    if (audioOutput_) {
        // The clock starts when the sound does, at the sample heard then.
        soundFromUs_ = audioOutput_->heardUs().value_or(positionUs_);
        audioOutput_->play();
        awaitingSound_ = true;
        awaitingSince_ = std::chrono::steady_clock::now();
        tick_.start(0);
        return;
    }
    clock_.start();
    scheduleTick(positionUs_, positionUs_);
}

bool Player::openSoundDevice() {
    const AudioOutputFactory factory = factory_ ? factory_ : defaultAudioOutputFactory();
    std::unique_ptr<AudioOutput> device = factory ? factory(soundFormat_, *feed_) : nullptr;
    if (!device)
        return false;
    audioOutput_ = std::move(device);
    audioOutput_->setVolume(volume_);
    silent_ = false;
    return true;
}

void Player::useSilentOutput() {
    audioOutput_.reset();
    audioOutput_ = std::make_unique<NullAudioOutput>(soundFormat_, *feed_, kSilentDevice);
    silent_ = true;
    if (playing_)
        audioOutput_->play();
}

bool Player::soundEnded() {
    std::lock_guard lock(pipeline_->mutex);
    return ring_->drained();
}

void Player::halt() {
    if (!playing_)
        return;
    positionUs_ = std::clamp<int64_t>(clock_.nowUs(), 0, endUs_);
    playing_ = false;
    awaitingSound_ = false;
    tick_.stop();
    clock_.stop();
    clock_.set(positionUs_);
    if (audioOutput_)
        audioOutput_->pause();
    setDecodeAhead(false);
}

void Player::setDecodeAhead(bool on) {
    {
        std::lock_guard lock(pipeline_->mutex);
        pipeline_->decodeAhead = on;
    }
    pipeline_->changed.notify_all();
}

void Player::pause() {
    halt();
}

int64_t Player::positionUs() {
    return playing_ ? std::clamp<int64_t>(clock_.nowUs(), 0, endUs_) : positionUs_;
}

void Player::setSpeed(int permille) {
    speedPermille_ = permille;
    clock_.setRate(permille / 1000.0);
    // The sound is resampled for one rate per seek; seeking to where we are applies the new one
    // (and drops the sound made for the old rate).
    if (open_ && audioOutput_)
        seek(positionUs());
}

void Player::setVolume(double linear) {
    volume_ = linear;
    if (audioOutput_)
        audioOutput_->setVolume(linear);
}

int Player::decodeErrors() const {
    if (!pipeline_)
        return 0;
    std::lock_guard lock(pipeline_->mutex);
    return pipeline_->decodeErrors;
}

int64_t Player::clockNowUs() {
    if (!audioOutput_)
        return clock_.nowUs();
    // A device that went away: playback goes on, silent, on the same clock.
    if (audioOutput_->lost())
        useSilentOutput();
    const std::optional<int64_t> heardUs = audioOutput_->heardUs();
    if (awaitingSound_) {
        const bool started = heardUs && *heardUs > soundFromUs_;
        if (started || soundEnded() ||
            std::chrono::steady_clock::now() - awaitingSince_ > kSoundStartWait) {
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

void Player::presentTick() {
    if (!playing_)
        return;
    const int64_t now = clockNowUs();
    if (awaitingSound_) {
        tick_.start(kAwaitSoundRecheckMs);
        return;
    }
    if (now >= endUs_) {
        finishAtEnd();
        return;
    }
    VideoFrame show;
    bool haveShow = false;
    int64_t nextDueUs = now + kStarvedRecheckUs;
    {
        std::lock_guard lock(pipeline_->mutex);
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
            if (haveShow)
                ++dropped_;
            show = std::move(next);
            haveShow = true;
            frames.pop_front();
        }
        pipeline_->changed.notify_all();
    }
    if (haveShow) {
        image_ = std::move(show.image);
        frame_ = show.frame;
        emit frameShown();
    }
    scheduleTick(std::min(nextDueUs, endUs_), now);
}

void Player::scheduleTick(int64_t dueUs, int64_t nowUs) {
    const double rate = speedPermille_ / 1000.0;
    const int64_t waitUs = std::max<int64_t>(int64_t((dueUs - nowUs) / rate), 0);
    tick_.start(int((waitUs + 999) / 1000));
}

void Player::finishAtEnd() {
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
            image_ = std::move(frames.front().image);
            frame_ = frames.front().frame;
            frames.pop_front();
            shown = true;
        }
        pipeline_->changed.notify_all();
    }
    if (frame_ != endFrame)
        seek(endUs_);
    else if (shown)
        emit frameShown();
    emit endReached();
}

} // namespace movra
