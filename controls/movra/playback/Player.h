#pragma once
#include "AudioOutput.h"
#include "MediaSource.h"
#include "PictureConverter.h"
#include "Pipeline.h"
#include "PlaybackClock.h"
#include "TimeSource.h"

#include <QImage>
#include <QObject>
#include <atomic>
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
// without waiting for decoding: open and seek set the position at once and the exact picture
// follows when decoded (frameShown, or pictureFailed), or when converted if the frame cache has it.
// Pictures come converted at the size they are painted at (setScreenSize), so the UI thread only
// paints them. Playback runs on the time source given, the machine's clock unless a test gives one.
class Player : public QObject {
    Q_OBJECT
public:
    explicit Player(QObject* parent = nullptr);
    Player(TimeSource& time, AudioOutputFactory factory, QObject* parent = nullptr);
    ~Player() override;

    MediaError open(const QString& path);
    void close();
    bool isOpen() const { return open_; }
    const MediaInfo& info() const { return info_; }
    // Where sound goes from the next open on; unset, the default of AudioOutput.h.
    void setAudioOutputFactory(AudioOutputFactory factory) { factory_ = std::move(factory); }
    // True when sound goes to a device (the file has sound and a device took it).
    bool hasSoundOutput() const { return audioOutput_ != nullptr && !silent_; }
    // True while the file's sound plays on the silent clock because the device went away;
    // soundDeviceChanged tells when this changes.
    bool soundDeviceLost() const { return soundLost_; }
    // Times the sound device ran dry while playing, since open.
    int soundUnderruns() const;
    // True while a file without a usable index is being read for its frames; the frame count and
    // length grow to their final values when it ends (indexCompleted).
    bool isIndexing() const { return indexing_; }

    // Moves to a media time and shows the picture there (the frame starting at or before it) when
    // decoded, or taken from the frame cache. A newer seek supersedes one still decoding.
    MediaError seek(int64_t timeUs);
    // True from a seek until its picture is shown (or has failed).
    bool picturePending() const { return picturePending_; }
    // Waits for the picture of the last seek; false when it did not come within the time.
    bool waitForPicture(int timeoutMs);
    // Plays from the current position until endUs; endReached follows when it gets there.
    void play(int64_t endUs);
    void pause();
    // Until the last picture of the range is shown.
    bool isPlaying() const { return playing_ || endAfterPicture_; }
    int64_t positionUs();

    // The picture shown at its own size, converted when first asked for.
    QImage currentImage() const;
    // The picture shown, at the size given to setScreenSize when it was converted.
    const QImage& screenImage() const { return screen_; }
    // The size the decoded picture (as stored, before any turn) is painted at, for the pictures
    // converted from now on; empty: their own size.
    void setScreenSize(QSize size);
    int currentFrame() const { return frame_; }

    void setSpeed(int permille);
    void setVolume(double linear);

    // Pictures not shown: let go by the decoder, late, or passed over when a later one was due.
    int droppedFrames() const;
    // Pictures the decoder has put out since open (those the frame cache answered are not among them).
    int picturesDecoded() const;
    int decodeErrors() const;

signals:
    void frameShown();
    void endReached();
    // The picture a seek asked for could not be decoded.
    void pictureFailed();
    void indexCompleted();
    void soundDeviceChanged();

private:
    // Starts the one kind of seek there is: answered by `cached` when given, else decoded from the
    // keyframe before the frame. Everything queued for the old position goes.
    void beginSeek(int frame, int64_t timeUs, FramePtr cached);
    // Drops the sound the device and server still hold, so nothing of the old position is heard.
    void dropHeardSound();
    // Takes the picture of the pending seek from the frame queue, when it is there.
    void takeSeekPicture();
    void startClock();
    void startIndexScan(const QString& path);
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
    // Tells the video decoder where the clock is, so it can let late pictures go.
    void publishClock(bool running, int64_t mediaUs);
    void show(VideoFrame& frame);
    // While the sound plays on the silent clock, looks for the device again now and then.
    void retrySoundDevice();
    void soundCameBack();

    MediaInfo info_;
    bool open_ = false;
    bool playing_ = false;
    int64_t positionUs_ = 0;
    int64_t endUs_ = 0;
    int speedPermille_ = 1000;
    double volume_ = 1.0;
    QImage screen_;
    FramePtr picture_;
    mutable QImage fullImage_; // picture_ at its own size, once asked for
    mutable PictureConverter fullConverter_;
    QSize screenSize_;
    int frame_ = 0;
    int dropped_ = 0;
    bool picturePending_ = false;
    bool playAfterPicture_ = false; // play was asked while the seek's picture was still decoding
    bool pipelineBehind_ = false;   // the picture came from the cache; the decoder is elsewhere
    bool endAfterPicture_ = false;  // the end was reached; endReached follows the last picture
    int lastTarget_ = 0;            // the frame the last seek asked for

    std::unique_ptr<Pipeline> pipeline_;
    Container container_;
    CodecPtr videoCodec_;
    CodecPtr audioCodec_;
    std::unique_ptr<AudioRing> ring_;
    std::unique_ptr<SoundFeed> feed_;
    AudioOutputFactory factory_;
    SoundFormat soundFormat_;
    std::unique_ptr<AudioOutput> audioOutput_;
    bool silent_ = false;        // the output is the silent stand-in for a device
    bool soundLost_ = false;     // ... because the device went away
    int64_t soundRetryAtUs_ = 0; // when to look for the device again
    int underrunsBefore_ = 0;    // counted by outputs since replaced
    bool awaitingSound_ = false; // play started; the clock waits for the sound to move
    int64_t soundFromUs_ = 0;
    int64_t awaitingSinceUs_ = 0;
    std::unique_ptr<Demuxer> demuxer_;
    std::unique_ptr<VideoDecoder> videoDecoder_;
    std::unique_ptr<AudioDecoder> audioDecoder_;
    std::thread demuxThread_;
    std::thread videoThread_;
    std::thread audioThread_;
    std::thread scanThread_;
    std::shared_ptr<std::atomic<bool>> scanCancelled_;
    std::thread leftovers_; // frees a closed file's threads and decoders
    bool indexing_ = false;
    TimeSource& time_;
    PlaybackClock clock_;
    std::unique_ptr<Alarm> tick_;
};

} // namespace movra
