#pragma once
#include "AudioOutput.h"
#include "MediaSource.h"
#include "Pipeline.h"
#include "PlaybackClock.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

namespace movra {

class AudioDecoder;
class AudioRing;
class Demuxer;
class SoundFeed;
class VideoDecoder;

// The playback engine behind the video control: demuxer, video and audio decoders on their own
// threads, pictures presented on the UI thread against the clock. When the file has sound, the
// sample being heard is the clock and the picture follows it; when no sound device is there (or
// it goes away) a silent output keeps that clock. All calls come from the UI thread and return
// without waiting for decoding, except seek, which waits (bounded) for the exact picture.
class Player : public QObject {
    Q_OBJECT
public:
    explicit Player(QObject* parent = nullptr);
    ~Player() override;

    MediaError open(const QString& path);
    void close();
    bool isOpen() const { return open_; }
    const MediaInfo& info() const { return info_; }
    // Where sound goes from the next open on; unset, the default of AudioOutput.h.
    void setAudioOutputFactory(AudioOutputFactory factory) { factory_ = std::move(factory); }
    // True when sound goes to a device (the file has sound and a device took it).
    bool hasSoundOutput() const { return audioOutput_ != nullptr && !silent_; }

    // Shows the picture at a media time (the frame starting at or before it) and moves there.
    MediaError seek(int64_t timeUs);
    // Plays from the current position until endUs; endReached follows when it gets there.
    void play(int64_t endUs);
    void pause();
    bool isPlaying() const { return playing_; }
    int64_t positionUs();

    const QImage& currentImage() const { return image_; }
    int currentFrame() const { return frame_; }

    void setSpeed(int permille);
    void setVolume(double linear);

    int droppedFrames() const { return dropped_; }
    int decodeErrors() const;

signals:
    void frameShown();
    void endReached();

private:
    void presentTick();
    void scheduleTick(int64_t dueUs, int64_t nowUs);
    void finishAtEnd();
    int64_t clockNowUs();
    // Opens a device for the sound of the open file; false when there is none.
    bool openSoundDevice();
    void useSilentOutput();
    bool soundEnded();
    void halt();
    void setDecodeAhead(bool on);

    MediaInfo info_;
    bool open_ = false;
    bool playing_ = false;
    int64_t positionUs_ = 0;
    int64_t endUs_ = 0;
    int speedPermille_ = 1000;
    double volume_ = 1.0;
    QImage image_;
    int frame_ = 0;
    int dropped_ = 0;

    std::unique_ptr<Pipeline> pipeline_;
    FormatPtr format_;
    CodecPtr videoCodec_;
    CodecPtr audioCodec_;
    std::unique_ptr<AudioRing> ring_;
    std::unique_ptr<SoundFeed> feed_;
    AudioOutputFactory factory_;
    SoundFormat soundFormat_;
    std::unique_ptr<AudioOutput> audioOutput_;
    bool silent_ = false;              // the output is the silent stand-in for a device
    bool awaitingSound_ = false;       // play started; the clock waits for the sound to move
    int64_t soundFromUs_ = 0;
    std::chrono::steady_clock::time_point awaitingSince_{};
    std::unique_ptr<Demuxer> demuxer_;
    std::unique_ptr<VideoDecoder> videoDecoder_;
    std::unique_ptr<AudioDecoder> audioDecoder_;
    std::thread demuxThread_;
    std::thread videoThread_;
    std::thread audioThread_;
    PlaybackClock clock_;
    QTimer tick_;
};

} // namespace movra
