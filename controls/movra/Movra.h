#pragma once
#include "MediaUnits.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

class QPainter;

// The video control: plays an AVI or MOV file through numbered commands or media command
// strings, reports mode, position, length, result and error, and shows its picture scaled to
// the widget. Every command is carried out before the property write returns, so status read
// straight afterwards describes it. Playback itself runs on worker threads behind the widget.
class Movra : public QWidget {
    Q_OBJECT

    // Commands
    Q_PROPERTY(int Command READ Command WRITE setCommand)
    Q_PROPERTY(QString CommandString READ CommandString WRITE setCommandString)
    // Media
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(int DeviceType READ DeviceType WRITE setDeviceType)
    // Status
    Q_PROPERTY(QString Mode READ Mode)
    Q_PROPERTY(int Position READ Position)
    Q_PROPERTY(int StartPosition READ StartPosition)
    Q_PROPERTY(int Length READ Length)
    Q_PROPERTY(QString ReturnString READ ReturnString)
    Q_PROPERTY(int ErrorCode READ ErrorCode)
    Q_PROPERTY(QString ErrorMessage READ ErrorMessage)
    Q_PROPERTY(int NotifyValue READ NotifyValue)
    // Range and format
    Q_PROPERTY(int From READ From WRITE setFrom)
    Q_PROPERTY(int To READ To WRITE setTo)
    Q_PROPERTY(int TimeFormat READ TimeFormat WRITE setTimeFormat)
    // Options
    Q_PROPERTY(bool Notify READ Notify WRITE setNotify)
    Q_PROPERTY(bool AutoPlay READ AutoPlay WRITE setAutoPlay)
    Q_PROPERTY(bool Repeat READ Repeat WRITE setRepeat)
    Q_PROPERTY(bool Mute READ Mute WRITE setMute)
    Q_PROPERTY(bool EffectsEnabled READ EffectsEnabled WRITE setEffectsEnabled)
    Q_PROPERTY(int Speed READ Speed WRITE setSpeed)
    Q_PROPERTY(int WaveVolume READ WaveVolume WRITE setWaveVolume)
    // Display effects for the first picture after open and seek
    Q_PROPERTY(int MainEffect READ MainEffect WRITE setMainEffect)
    Q_PROPERTY(int MainGrain READ MainGrain WRITE setMainGrain)
    Q_PROPERTY(int MainDelay READ MainDelay WRITE setMainDelay)
    Q_PROPERTY(bool TransitionEnabled READ TransitionEnabled WRITE setTransitionEnabled)
    Q_PROPERTY(int TransitionEffect READ TransitionEffect WRITE setTransitionEffect)
    Q_PROPERTY(int TransitionGrain READ TransitionGrain WRITE setTransitionGrain)
    Q_PROPERTY(int TransitionDelay READ TransitionDelay WRITE setTransitionDelay)
    Q_PROPERTY(int TransitionStyle READ TransitionStyle WRITE setTransitionStyle)
    Q_PROPERTY(qint32 TransitionBackColor READ TransitionBackColor WRITE setTransitionBackColor)
    Q_PROPERTY(qint32 TransitionForeColor READ TransitionForeColor WRITE setTransitionForeColor)
    Q_PROPERTY(int DissolveMode READ DissolveMode WRITE setDissolveMode)
    Q_PROPERTY(int DissolveEffect1 READ DissolveEffect1 WRITE setDissolveEffect1)
    Q_PROPERTY(int DissolveEffect2 READ DissolveEffect2 WRITE setDissolveEffect2)
    Q_PROPERTY(int DissolveEffect3 READ DissolveEffect3 WRITE setDissolveEffect3)
    Q_PROPERTY(bool WandEnabled READ WandEnabled WRITE setWandEnabled)
    Q_PROPERTY(int WandWidth READ WandWidth WRITE setWandWidth)
    Q_PROPERTY(qint32 WandColor READ WandColor WRITE setWandColor)

public:
    // Command codes written to Command.
    enum CommandCode {
        kClose = 1,
        kCue = 2,
        kOpen = 3,
        kOpenCue = 4,
        kOpenPlay = 5,
        kPause = 6,
        kPlay = 7,
        kPlayFromStart = 8,
        kResume = 10,
        kStop = 11,
        kSeekEnd = 12,
        kSeekStart = 13,
        kSeekTo = 14,
        kPlayFromTo = 15,
        kPlayFrom = 16,
        kPlayTo = 17
    };
    // Values of NotifyValue when CommandDone is raised.
    enum NotifyResult { kNotifySuccessful = 1, kNotifySuperseded = 2, kNotifyAborted = 4, kNotifyFailed = 8 };
    enum TimeFormatUnit {
        kTimeFormatFrames = int(movra::TimeFormat::Frames),
        kTimeFormatMilliseconds = int(movra::TimeFormat::Milliseconds)
    };
    enum DeviceTypeCode { kDeviceAvi = int(movra::DeviceType::Avi), kDeviceMov = int(movra::DeviceType::Mov) };

    explicit Movra(QWidget* parent = nullptr);
    ~Movra() override;

    int Command() const;
    void setCommand(int code);
    QString CommandString() const;
    void setCommandString(const QString& command);

    QString FileName() const;
    void setFileName(const QString& path);
    int DeviceType() const;
    void setDeviceType(int type);

    QString Mode() const;
    int Position() const;
    int StartPosition() const;
    int Length() const;
    QString ReturnString() const;
    int ErrorCode() const;
    QString ErrorMessage() const;
    int NotifyValue() const;

    int From() const;
    void setFrom(int position);
    int To() const;
    void setTo(int position);
    int TimeFormat() const;
    void setTimeFormat(int format);

    bool Notify() const;
    void setNotify(bool on);
    bool AutoPlay() const;
    void setAutoPlay(bool on);
    bool Repeat() const;
    void setRepeat(bool on);
    bool Mute() const;
    void setMute(bool on);
    bool EffectsEnabled() const;
    void setEffectsEnabled(bool on);
    int Speed() const;
    void setSpeed(int speed);
    int WaveVolume() const;
    void setWaveVolume(int volume);

    int MainEffect() const;
    void setMainEffect(int effect);
    int MainGrain() const;
    void setMainGrain(int grain);
    int MainDelay() const;
    void setMainDelay(int delay);
    bool TransitionEnabled() const;
    void setTransitionEnabled(bool on);
    int TransitionEffect() const;
    void setTransitionEffect(int effect);
    int TransitionGrain() const;
    void setTransitionGrain(int grain);
    int TransitionDelay() const;
    void setTransitionDelay(int delay);
    int TransitionStyle() const;
    void setTransitionStyle(int style);
    qint32 TransitionBackColor() const;
    void setTransitionBackColor(qint32 colour);
    qint32 TransitionForeColor() const;
    void setTransitionForeColor(qint32 colour);
    int DissolveMode() const;
    void setDissolveMode(int mode);
    int DissolveEffect1() const;
    void setDissolveEffect1(int effect);
    int DissolveEffect2() const;
    void setDissolveEffect2(int effect);
    int DissolveEffect3() const;
    void setDissolveEffect3(int effect);
    bool WandEnabled() const;
    void setWandEnabled(bool on);
    int WandWidth() const;
    void setWandWidth(int width);
    qint32 WandColor() const;
    void setWandColor(qint32 colour);

    // The video frame now shown, at its stored size (null when nothing is shown).
    QImage shownFrame() const;
    // The same, as painted: turned upright, at the size it was converted to for the screen.
    QImage paintedFrame() const;
    // Waits until the picture the last command asked for is shown (a seek's picture follows the
    // command); false when it did not come within the time. For scripts, never for a window.
    bool waitForPicture(int timeoutMs);

signals:
    // Raised when a command completes while Notify is on; NotifyValue says how it ended.
    void CommandDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showNewPicture();
    void updateScreenSize();
    void paintPicture(QPainter& painter, const QImage& upright) const;
    QImage composedPicture(const QImage& upright) const;

    struct State;
    std::unique_ptr<State> d;
};
