/*
 * Turns command codes and command strings into MediaCommand values and carries them out against a
 * single Player, keeping the control's settings, the last error, the return string and the
 * notification state. runCode and runString go through executeParsed to execute, which settles any
 * pending notification, clears the return string, dispatches through run to the per-verb helpers
 * and then decides whether to notify now or when playback ends. Positions cross between the time
 * format's unit and microseconds only through toMediaUs and fromMediaUs. commandDone is posted
 * through the event loop, so it always follows the command's call, and a string's "wait" runs a
 * nested event loop until playback ends.
 */
#include "MediaController.h"

#include "CommandCodes.h"
#include "CommandParser.h"

#include <QEventLoop>
#include <QPointer>
#include <QFileInfo>
#include <cmath>

namespace movra {
namespace {
// The WaveVolume property's range; the player gets it as a fraction, so 65535 is 1.0 and 32768
// about 0.5.
constexpr int kMaxWaveVolume = 65535;
constexpr int kMaxStringVolume = 1000; // "setaudio volume" and "status volume" use 0..1000
constexpr int kMinSpeed = 1;
constexpr int kMaxSpeed = 2000;

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

std::optional<DeviceType> deviceTypeFromName(const QString& path)
{
    // Only the last four characters count, without regard to case: "clip.mov" gives ".MOV". Any
    // other ending gives nullopt, and open keeps the current device type.
    const QString ending = path.right(4).toUpper();
    if (ending == ".AVI")
        return DeviceType::Avi;
    if (ending == ".MOV")
        return DeviceType::Mov;
    return std::nullopt;
}
} // namespace

MediaController::MediaController(QObject* parent) : QObject(parent)
{
    connect(&player_, &Player::frameShown, this, &MediaController::pictureChanged);
    // Each end of playback runs through onEndReached: repeat, the decode error check and a pending
    // notification.
    connect(&player_, &Player::endReached, this, &MediaController::onEndReached);
    // A seek's picture follows the command; when it cannot be decoded, the error shows with it.
    connect(&player_, &Player::pictureFailed, this, [this] { error_ = MediaError::DecodeFailed; });
}

MediaController::~MediaController()
{
    // Freed by a handler that ran during a "wait": the wait ends with it.
    abandonWait();
}

void MediaController::abandonWait()
{
    if (waitLoop_)
        waitLoop_->quit();
}

// Property writes report through the same error as commands, and the return string is cleared so
// no reply from an earlier command lingers.
void MediaController::setSettingError(MediaError error)
{
    error_ = error;
    returnString_.clear();
}

void MediaController::setFileName(const QString& path)
{
    fileName_ = path;
    // With AutoPlay on, choosing a file is enough to start it.
    if (autoPlay_) {
        MediaCommand command;
        command.verb = MediaCommand::Verb::Open;
        // An Open with an empty file opens fileName_, just set, and open plays it because
        // autoPlay_ is on.
        execute(command);
    }
}

void MediaController::setDeviceType(int type)
{
    // Only the two enum values pass: 2 gives ValueOutOfRange and deviceType_ stays as it was.
    if (type != int(DeviceType::Avi) && type != int(DeviceType::Mov))
        return setSettingError(MediaError::ValueOutOfRange);
    deviceType_ = DeviceType(type);
    setSettingError(MediaError::None);
}

void MediaController::setTimeFormat(int format)
{
    if (format != int(TimeFormat::Frames) && format != int(TimeFormat::Milliseconds))
        return setSettingError(MediaError::ValueOutOfRange);
    timeFormat_ = TimeFormat(format);
    setSettingError(MediaError::None);
}

void MediaController::setMute(bool on)
{
    mute_ = on;
    applyVolume();
}

void MediaController::setSpeed(int speed)
{
    if (speed < kMinSpeed || speed > kMaxSpeed)
        return setSettingError(MediaError::ValueOutOfRange);
    speed_ = speed;
    player_.setSpeed(speed);
    setSettingError(MediaError::None);
}

void MediaController::setWaveVolume(int volume)
{
    if (volume < 0 || volume > kMaxWaveVolume)
        return setSettingError(MediaError::ValueOutOfRange);
    waveVolume_ = volume;
    applyVolume();
    setSettingError(MediaError::None);
}

// Mute sends 0 without touching waveVolume_, so turning mute off restores the old level.
void MediaController::applyVolume() { player_.setVolume(mute_ ? 0.0 : double(waveVolume_) / kMaxWaveVolume); }

void MediaController::runCode(int code)
{
    // The From and To properties go with the code and become the command's range.
    lastCode_ = code;
    executeParsed(commandForCode(code, from_, to_));
}

void MediaController::runString(const QString& text)
{
    lastString_ = text;
    // The words a command string may use for the device: alias, full path and bare name;
    // "/films/a.avi" also adds "a.avi".
    QStringList names{alias_, fileName_};
    if (!fileName_.isEmpty())
        names << QFileInfo(fileName_).fileName();
    executeParsed(parseCommandString(text, names));
}

void MediaController::executeParsed(const ParsedCommand& parsed)
{
    if (parsed.error == MediaError::None)
        return execute(parsed.command);
    // The command never ran, so only the Notify property can ask for a notification; the string's
    // own "notify" was not parsed.
    returnString_.clear();
    error_ = parsed.error;
    if (notify_)
        postNotify(kNotifyFailed);
}

void MediaController::execute(const MediaCommand& command)
{
    using V = MediaCommand::Verb;
    const bool wantsNotify = notify_ || command.notify;
    // A play still waiting for its end is superseded by a new positioning command and aborted
    // by one that stops it.
    if (pendingNotify_) {
        switch (command.verb) {
        case V::Open:
        case V::Play:
        case V::Seek:
        case V::Cue: endPendingNotify(kNotifySuperseded); break;
        case V::Close:
        case V::Stop:
        case V::Pause: endPendingNotify(kNotifyAborted); break;
        default: break;
        }
    }
    // Cleared before run, so the reply read afterwards comes only from this command.
    returnString_.clear();
    error_ = run(command);
    if (error_ != MediaError::None) {
        if (wantsNotify)
            postNotify(kNotifyFailed);
        return;
    }
    // Open counts only when it started playing, through Then::Play or AutoPlay.
    const bool startsPlayback =
        command.verb == V::Play || command.verb == V::Resume || (command.verb == V::Open && player_.isPlaying());
    // Only a play still running when run returns leaves its notification for onEndReached; any
    // other success is posted now.
    if (startsPlayback && player_.isPlaying()) {
        pendingNotify_ = wantsNotify;
        // Nothing after this uses the object, since it may have been freed during the wait.
        if (command.wait)
            waitForPlaybackEnd();
    } else if (wantsNotify) {
        postNotify(kNotifySuccessful);
    }
}

MediaError MediaController::run(const MediaCommand& command)
{
    using V = MediaCommand::Verb;
    // Taken before dispatch so that Open and Close, which change it, are not affected.
    const bool isOpen = player_.isOpen();
    switch (command.verb) {
    case V::Open: return open(command);
    case V::Close: close(); return MediaError::None;
    // These verbs work without a file; their helpers refuse per item where a file is needed, and
    // every other verb needs one.
    case V::Status:
    case V::Set:
    case V::SetAudio:
    case V::Window:
    case V::Capability: break;
    default:
        if (!isOpen)
            return MediaError::NotOpen;
    }
    switch (command.verb) {
    case V::Play: return play(command);
    case V::Pause:
        // Pausing a stopped player changes nothing and leaves paused_ false, so a later Resume
        // does nothing.
        if (player_.isPlaying()) {
            player_.pause();
            paused_ = true;
        }
        return MediaError::None;
    case V::Resume:
        if (paused_) {
            paused_ = false;
            errorsAtPlayStart_ = player_.decodeErrors();
            // Resumes toward the end of the last play's range, counting decode errors only from
            // here.
            player_.play(loopEndUs_);
        }
        return MediaError::None;
    case V::Stop:
        // Unlike Pause, paused_ is cleared, so mode reads "stopped" and Resume has nothing to
        // resume; the position stays.
        player_.pause();
        paused_ = false;
        return MediaError::None;
    case V::Seek: return seek(command);
    case V::Cue:
        player_.pause();
        paused_ = false;
        // Stops, then returns to the start of the file.
        return player_.seek(0);
    case V::Status: return status(command);
    case V::Set:
    case V::SetAudio: return set(command);
    case V::Where: {
        // Replies "x y w h"; with no Put, a 320x240 picture in a 640x480 view gives "0 0 640 480".
        const QRect r = command.region == MediaCommand::Region::Source ? sourceRect() : destinationIn(viewSize_);
        returnString_ = QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        return MediaError::None;
    }
    case V::Put:
        (command.region == MediaCommand::Region::Source ? source_ : destination_) = command.rect;
        emit geometryChanged();
        return MediaError::None;
    case V::Window: emit visibilityRequested(command.show.value_or(true)); return MediaError::None;
    case V::Capability: return capability(command);
    case V::Info: returnString_ = fileName_; return MediaError::None;
    default: return MediaError::UnknownCommand;
    }
}

MediaError MediaController::open(const MediaCommand& command)
{
    // Closing first means a failed open leaves nothing open.
    close();
    if (!command.file.isEmpty())
        fileName_ = command.file;
    if (command.deviceType)
        deviceType_ = *command.deviceType;
    else if (!command.file.isEmpty())
        deviceType_ = deviceTypeFromName(command.file).value_or(deviceType_);
    const MediaError error = player_.open(fileName_);
    if (error != MediaError::None)
        return error;
    // close cleared the alias, so a failed open leaves none.
    alias_ = command.alias;
    applyVolume();
    loopStartUs_ = 0;
    loopEndUs_ = player_.info().durationUs;
    // Then::Cue does the same as Nothing here; only Then::Play or AutoPlay starts the file.
    if (command.then == MediaCommand::Then::Play || autoPlay_) {
        MediaCommand playCommand;
        playCommand.verb = MediaCommand::Verb::Play;
        return play(playCommand);
    }
    return MediaError::None;
}

void MediaController::close()
{
    player_.close();
    paused_ = false;
    alias_.clear();
    emit pictureChanged();
}

MediaError MediaController::play(const MediaCommand& command)
{
    const int64_t durationUs = player_.info().durationUs;
    // Without From the play goes on from the current position, and without To it runs to the end.
    // In milliseconds, "from 2000 to 5000" gives 2,000,000 to 5,000,000 µs.
    int64_t startUs = player_.positionUs();
    int64_t endUs = durationUs;
    if (command.from) {
        if (MediaError e = toMediaUs(*command.from, startUs); e != MediaError::None)
            return e;
    }
    if (command.to) {
        if (MediaError e = toMediaUs(*command.to, endUs); e != MediaError::None)
            return e;
    }
    if (endUs < startUs)
        return MediaError::ReversedRange;
    // Play at the end starts over, as a user pressing Play after the film has run expects.
    const bool restart = !command.from && !command.to && startUs >= durationUs;
    if (restart)
        startUs = 0;
    // Without From, and not restarting, the player is not moved.
    if (command.from || restart) {
        if (MediaError e = player_.seek(startUs); e != MediaError::None)
            return e;
    }
    // Repeat returns to From, or to the start of the file when there was none.
    loopStartUs_ = command.from ? startUs : 0;
    loopEndUs_ = endUs;
    paused_ = false;
    // The baseline onEndReached compares against, so only errors of this play count.
    errorsAtPlayStart_ = player_.decodeErrors();
    player_.play(endUs);
    return MediaError::None;
}

MediaError MediaController::seek(const MediaCommand& command)
{
    player_.pause();
    paused_ = false;
    int64_t targetUs = 0;
    switch (command.seekTarget) {
    case MediaCommand::SeekTarget::Start: targetUs = 0; break;
    case MediaCommand::SeekTarget::End: targetUs = player_.info().durationUs; break;
    case MediaCommand::SeekTarget::Position:
        // A seek's target travels in the command's to; a value outside 0..length fails before the
        // player moves.
        if (MediaError e = toMediaUs(command.to.value_or(0), targetUs); e != MediaError::None)
            return e;
        break;
    }
    return player_.seek(targetUs);
}

MediaError MediaController::status(const MediaCommand& command)
{
    using Item = MediaCommand::StatusItem;
    const bool isOpen = player_.isOpen();
    // No item asked for means Mode.
    switch (command.status.value_or(Item::Mode)) {
    case Item::Mode: returnString_ = mode(); return MediaError::None;
    case Item::Ready:
    case Item::MediaPresent: returnString_ = yesNo(isOpen); return MediaError::None;
    case Item::TimeFormat:
        returnString_ = timeFormat_ == TimeFormat::Frames ? QStringLiteral("frames") : QStringLiteral("milliseconds");
        return MediaError::None;
    case Item::Speed: returnString_ = QString::number(speed_); return MediaError::None;
    case Item::Volume:
        // Scaled to 0..1000: 32768 gives lround(500.0076) = 500.
        returnString_ = QString::number(std::lround(double(waveVolume_) * kMaxStringVolume / kMaxWaveVolume));
        return MediaError::None;
    default: break;
    }
    // The rest tell of the open file.
    if (!isOpen)
        return MediaError::NotOpen;
    // The value is set here, since an absent item became Mode and returned above.
    switch (*command.status) {
    case Item::Position: returnString_ = QString::number(position()); break;
    case Item::Length: returnString_ = QString::number(length()); break;
    case Item::StartPosition: returnString_ = QString::number(startPosition()); break;
    // Frames per second times 1000, as the classic command strings report it.
    case Item::FrameRate: returnString_ = QString::number(std::lround(player_.info().frameRate * 1000)); break;
    case Item::NumberOfTracks: returnString_ = QStringLiteral("1"); break;
    default: return MediaError::BadArgument;
    }
    return MediaError::None;
}

MediaError MediaController::capability(const MediaCommand& command)
{
    using Item = MediaCommand::CapabilityItem;
    // CanPlay and CanSeek are answered true even with no file open.
    const Item item = command.capability.value_or(Item::CanPlay);
    if (item == Item::CanPlay || item == Item::CanSeek) {
        returnString_ = yesNo(true);
        return MediaError::None;
    }
    if (!player_.isOpen())
        return MediaError::NotOpen;
    // An open file always reports video; audio comes from the file's info.
    returnString_ = yesNo(item == Item::HasVideo || player_.info().hasAudio());
    return MediaError::None;
}

// Applies each item present, so one command can set several.
MediaError MediaController::set(const MediaCommand& command)
{
    if (command.timeFormat)
        timeFormat_ = *command.timeFormat;
    if (command.audioOn)
        setMute(!*command.audioOn);
    if (command.speed) {
        speed_ = *command.speed;
        player_.setSpeed(speed_);
    }
    if (command.volume) {
        // Back from 0..1000 to the wave volume: 500 gives lround(32767.5) = 32768.
        waveVolume_ = int(std::lround(double(*command.volume) * kMaxWaveVolume / kMaxStringVolume));
        applyVolume();
    }
    return MediaError::None;
}

void MediaController::waitForPlaybackEnd()
{
    QEventLoop loop;
    // onEndReached was connected first, so it runs before this quit and sees waitLoop_ still set.
    connect(&player_, &Player::endReached, &loop, &QEventLoop::quit);
    // Close and pause also end the wait: close emits pictureChanged and leaves the player stopped.
    connect(this, &MediaController::pictureChanged, &loop, [&] {
        if (!player_.isPlaying())
            loop.quit();
    });
    // The loop also ends when the application quits, and by abandonWait(); this object may be gone by then.
    const QPointer<MediaController> alive(this);
    waitLoop_ = &loop;
    // Playback may already have ended; exec would then never return.
    if (player_.isPlaying())
        loop.exec();
    // If the object was freed during exec, its member must not be touched.
    if (alive)
        waitLoop_ = nullptr;
}

void MediaController::onEndReached()
{
    // Repeat needs a non-empty range and no "wait" running, so a waiting caller returns when
    // playback stops. A failed seek falls through to the normal end.
    if (repeat_ && !waitLoop_ && loopEndUs_ > loopStartUs_) {
        if (player_.seek(loopStartUs_) == MediaError::None) {
            player_.play(loopEndUs_);
            return;
        }
    }
    // Decode errors during the play show in the error even though the command itself returned
    // none.
    if (player_.decodeErrors() > errorsAtPlayStart_)
        error_ = MediaError::DecodeFailed;
    if (pendingNotify_)
        endPendingNotify(kNotifySuccessful);
}

void MediaController::endPendingNotify(int value)
{
    pendingNotify_ = false;
    postNotify(value);
}

void MediaController::postNotify(int value)
{
    // Raised from the event loop, after the command's own call has returned.
    QMetaObject::invokeMethod(
        this,
        [this, value] {
            // Set just before the signal, so a handler reading NotifyValue sees this command's
            // value.
            notifyValue_ = value;
            emit commandDone();
        },
        Qt::QueuedConnection);
}

QString MediaController::mode() const
{
    if (!player_.isOpen())
        return QStringLiteral("not ready");
    if (player_.isPlaying())
        return QStringLiteral("playing");
    if (paused_)
        return QStringLiteral("paused");
    // A file without a usable index is still being read for its frames; Length grows meanwhile.
    if (player_.isIndexing())
        return QStringLiteral("opening");
    return QStringLiteral("stopped");
}

qint64 MediaController::position() { return player_.isOpen() ? fromMediaUs(player_.positionUs()) : 0; }

qint64 MediaController::length() const
{
    if (!player_.isOpen())
        return 0;
    const MediaInfo& info = player_.info();
    // In milliseconds 10,000,400 µs gives 10000.
    return timeFormat_ == TimeFormat::Frames ? info.frames.count() : std::llround(info.durationUs / 1000.0);
}

MediaError MediaController::toMediaUs(qint64 value, int64_t& us) const
{
    // 0..length inclusive; value equal to length maps to the end of the file.
    if (value < 0 || value > length())
        return MediaError::PositionOutOfRange;
    const MediaInfo& info = player_.info();
    if (timeFormat_ == TimeFormat::Frames)
        us = value >= info.frames.count() ? info.durationUs : info.frames.timeUs(int(value));
    else
        us = std::min<int64_t>(value * 1000, info.durationUs);
    return MediaError::None;
}

qint64 MediaController::fromMediaUs(int64_t us) const
{
    const MediaInfo& info = player_.info();
    if (timeFormat_ == TimeFormat::Milliseconds)
        return std::llround(us / 1000.0);
    // At or past the end gives the frame count, matching length.
    return us >= info.durationUs ? info.frames.count() : info.frames.frameAt(us);
}

QSize MediaController::displaySize() const
{
    const MediaInfo& info = player_.info();
    // Turned a quarter, 1920x1080 shows as 1080x1920.
    const bool turned = info.rotationDegrees == 90 || info.rotationDegrees == 270;
    return turned ? QSize(info.height, info.width) : QSize(info.width, info.height);
}

QRect MediaController::sourceRect() const { return source_.value_or(QRect(QPoint(0, 0), displaySize())); }

QRect MediaController::destinationIn(QSize view) const
{
    if (destination_)
        return *destination_;
    const QSize picture = sourceRect().size();
    // With nothing to scale the picture fills the whole view.
    if (picture.isEmpty() || view.isEmpty())
        return QRect(QPoint(0, 0), view);
    // Scaled to the control, keeping the picture's proportions, centred.
    const QSize fitted = picture.scaled(view, Qt::KeepAspectRatio);
    // A 320x240 picture in an 800x480 view fits as 640x480 at x = (800 - 640) / 2 = 80, giving
    // (80, 0, 640, 480).
    return QRect(QPoint((view.width() - fitted.width()) / 2, (view.height() - fitted.height()) / 2), fitted);
}

} // namespace movra
