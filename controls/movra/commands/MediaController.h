#pragma once
#include "MediaCommand.h"
#include "Player.h"

#include <QObject>

class QEventLoop;
#include <QRect>
#include <QSize>
#include <optional>

namespace movra {

// The video control without its window: settings, status and the one place where command codes
// and command strings are carried out. Every command finishes before the call returns, so the
// status read straight afterwards describes it.
class MediaController : public QObject {
    Q_OBJECT
public:
    // NotifyValue: how a command with notification ended.
    static constexpr int kNotifySuccessful = 1;
    static constexpr int kNotifySuperseded = 2;
    static constexpr int kNotifyAborted = 4;
    static constexpr int kNotifyFailed = 8;

    explicit MediaController(QObject* parent = nullptr);
    ~MediaController() override;

    // Settings. Writes that the control refuses report an error and keep the old value.
    QString fileName() const { return fileName_; }
    void setFileName(const QString& path);
    int deviceType() const { return int(deviceType_); }
    void setDeviceType(int type);
    qint64 from() const { return from_; }
    void setFrom(qint64 position) { from_ = position; }
    qint64 to() const { return to_; }
    void setTo(qint64 position) { to_ = position; }
    int timeFormat() const { return int(timeFormat_); }
    void setTimeFormat(int format);
    bool notify() const { return notify_; }
    void setNotify(bool on) { notify_ = on; }
    bool autoPlay() const { return autoPlay_; }
    void setAutoPlay(bool on) { autoPlay_ = on; }
    bool repeat() const { return repeat_; }
    void setRepeat(bool on) { repeat_ = on; }
    bool mute() const { return mute_; }
    void setMute(bool on);
    int speed() const { return speed_; }
    void setSpeed(int speed);
    int waveVolume() const { return waveVolume_; }
    void setWaveVolume(int volume);

    // Commands
    int lastCode() const { return lastCode_; }
    void runCode(int code);
    QString lastString() const { return lastString_; }
    // A string with "wait" returns when playback ends, when the application quits or when abandonWait() is
    // called meanwhile; the controller may have been freed by then, so nothing follows the wait that uses it.
    void runString(const QString& text);
    void abandonWait();

    // Status
    QString mode() const;
    qint64 position();
    qint64 startPosition() const { return 0; }
    qint64 length() const;
    QString returnString() const { return returnString_; }
    // The last command's error; when it had none, a sound device that went away meanwhile.
    int errorCode() const { return int(shownError()); }
    QString errorMessage() const { return movra::errorMessage(shownError()); }
    int notifyValue() const { return notifyValue_; }

    // Picture
    Player& player() { return player_; }
    const Player& player() const { return player_; }
    // The size the picture is shown at before scaling: the stored size, turned as the file asks.
    QSize displaySize() const;
    // Where in a view of the given size the picture goes, and which part of it is shown.
    QRect destinationIn(QSize view) const;
    QRect sourceRect() const;
    void setViewSize(QSize size) { viewSize_ = size; }

signals:
    void commandDone();
    void pictureChanged();
    void visibilityRequested(bool visible);
    void geometryChanged();

private:
    void executeParsed(const ParsedCommand& parsed); // a refused command only reports its error
    void execute(const MediaCommand& command);
    MediaError run(const MediaCommand& command);
    MediaError open(const MediaCommand& command);
    MediaError play(const MediaCommand& command);
    MediaError seek(const MediaCommand& command);
    MediaError status(const MediaCommand& command);
    MediaError capability(const MediaCommand& command);
    MediaError set(const MediaCommand& command);
    void close();
    void waitForPlaybackEnd();
    void onEndReached();
    void postNotify(int value);
    void endPendingNotify(int value);
    void applyVolume();
    MediaError toMediaUs(qint64 value, int64_t& us) const;
    qint64 fromMediaUs(int64_t us) const;
    void setSettingError(MediaError error);

    Player player_;
    QString fileName_;
    DeviceType deviceType_ = DeviceType::Avi;
    qint64 from_ = 0;
    qint64 to_ = 0;
    TimeFormat timeFormat_ = TimeFormat::Frames;
    bool notify_ = false;
    bool autoPlay_ = false;
    bool repeat_ = false;
    bool mute_ = false;
    int speed_ = 1000;
    int waveVolume_ = 65535;

    int lastCode_ = 0;
    QString lastString_;
    QString alias_;
    QString returnString_;
    MediaError error_ = MediaError::None;
    MediaError shownError() const
    {
        return error_ == MediaError::None && player_.soundDeviceLost() ? MediaError::SoundDeviceLost : error_;
    }
    int notifyValue_ = 0;

    bool paused_ = false;
    bool pendingNotify_ = false; // a play with notification waits for its end
    QEventLoop* waitLoop_ = nullptr; // inside a command string's "wait"
    int errorsAtPlayStart_ = 0;
    int64_t loopStartUs_ = 0;
    int64_t loopEndUs_ = 0;
    std::optional<QRect> source_;
    std::optional<QRect> destination_;
    QSize viewSize_;
};

} // namespace movra
