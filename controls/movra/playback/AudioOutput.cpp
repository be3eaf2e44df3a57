#include "AudioOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace movra {

bool AudioOutput::deviceAvailable() {
    if (qgetenv("QT_AUDIO_BACKEND") == "none")
        return false;
    return !QMediaDevices::defaultAudioOutput().isNull();
}

AudioOutput::AudioOutput(Pipeline& pipeline, AudioRing& ring, QObject* parent)
    : QIODevice(parent), p_(pipeline), ring_(ring) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    format_ = device.preferredFormat();
    format_.setSampleFormat(QAudioFormat::Int16);
    format_.setChannelCount(std::min(2, std::max(1, format_.channelCount())));
    if (format_.sampleRate() <= 0)
        format_.setSampleRate(48000);
    sink_ = std::make_unique<QAudioSink>(device, format_);
    open(QIODevice::ReadOnly);
}

AudioOutput::~AudioOutput() {
    sink_->stop();
}

void AudioOutput::start() {
    if (!isOpen())
        open(QIODevice::ReadOnly);
    if (sink_->state() == QAudio::SuspendedState)
        sink_->resume();
    else if (sink_->state() == QAudio::StoppedState)
        sink_->start(this);
    sink_->setVolume(volume_);
}

void AudioOutput::suspend() {
    if (sink_->state() == QAudio::ActiveState || sink_->state() == QAudio::IdleState)
        sink_->suspend();
}

void AudioOutput::dropQueued() {
    sink_->stop();
}

void AudioOutput::setVolume(double linear) {
    volume_ = linear;
    sink_->setVolume(linear);
}

bool AudioOutput::mediaTimeUs(int64_t& timeUs) const {
    std::lock_guard lock(p_.mutex);
    if (!ring_.hasTime() || ring_.drained())
        return false;
    const qint64 queuedInDevice = sink_->bufferSize() - sink_->bytesFree();
    timeUs = ring_.nextUs() - int64_t(double(std::max<qint64>(queuedInDevice, 0)) * ring_.usPerByte());
    return true;
}

qint64 AudioOutput::readData(char* data, qint64 maxSize) {
    std::lock_guard lock(p_.mutex);
    const qint64 n = ring_.read(data, maxSize);
    if (n > 0)
        p_.changed.notify_all();
    return n;
}

} // namespace movra
