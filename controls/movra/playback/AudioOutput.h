#pragma once
#include "AudioRing.h"
#include "Pipeline.h"

#include <QAudioFormat>
#include <QIODevice>
#include <memory>

class QAudioSink;

namespace movra {

// The sound card side: a QAudioSink pulling from the audio ring. Lives on the UI thread; the
// sink asks for data from its own timer, so nothing here blocks.
class AudioOutput : public QIODevice {
    Q_OBJECT
public:
    // False when there is no audio device (servers, CI) or tests ask for silence; playback then
    // runs on the wall clock alone.
    static bool deviceAvailable();

    AudioOutput(Pipeline& pipeline, AudioRing& ring, QObject* parent = nullptr);
    ~AudioOutput() override;

    int sampleRate() const { return format_.sampleRate(); }
    int channelCount() const { return format_.channelCount(); }

    void start();
    void suspend();
    // Drops what the device still holds, after a seek or close.
    void dropQueued();
    void setVolume(double linear);
    // Media time now coming out of the speakers; false while unknown.
    bool mediaTimeUs(int64_t& timeUs) const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Pipeline& p_;
    AudioRing& ring_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSink> sink_;
    double volume_ = 1.0;
};

} // namespace movra
