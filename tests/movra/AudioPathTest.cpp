// The sound path without a sound card: demuxer and audio decoder fill the audio ring, which the
// test drains as the device would. The corpus tone beeps at 880 Hz at every whole second, so the
// media time the ring reports for each byte can be checked against the sound itself.
#include "AudioDecoder.h"
#include "AudioRing.h"
#include "Demuxer.h"
#include "MediaSource.h"

#include <QTest>
#include <cmath>
#include <thread>

using namespace movra;

namespace {
const QString kClip = QStringLiteral(LUMORA_TESTDATA_DIR "/video/avi_mjpeg_pcm16.avi"); // 3 s, PCM
constexpr int kDeviceRate = 48000;
constexpr int kDeviceChannels = 2;
constexpr int kBytesPerFrame = kDeviceChannels * 2;

struct DrainedSound {
    int64_t firstUs = -1;      // media time of the first byte
    std::vector<int16_t> left; // left channel, as the device would play it
};

// Seeks to startUs and drains the ring until the sound ends.
DrainedSound drainFrom(int64_t startUs, int speedPermille)
{
    DrainedSound sound;
    ProbeResult probe = probeMedia(kClip);
    FormatPtr format;
    CodecPtr codec;
    if (probe.error != MediaError::None || openContainer(kClip, format) != MediaError::None ||
        openDecoder(format.get(), probe.info.audioStream, 1, codec) != MediaError::None)
        return sound;
    Pipeline pipeline(steadyTime());
    AudioRing ring;
    const int frame = probe.info.frames.frameAt(startUs);
    pipeline.serial = 1;
    pipeline.seekPending = true;
    pipeline.seekDts = probe.info.frames.seekDtsFor(frame);
    pipeline.targetFrame = frame;
    pipeline.targetUs = startUs;
    pipeline.speedPermille = speedPermille;
    Demuxer demuxer(pipeline, format.get(), probe.info.videoStream, probe.info.audioStream);
    AudioDecoder decoder(pipeline, ring, codec.get(), format->streams[probe.info.audioStream]->time_base,
                         probe.info.zeroUs, kDeviceRate, kDeviceChannels);
    std::thread demuxThread([&] { demuxer.run(); });
    std::thread decodeThread([&] { decoder.run(); });
    std::vector<char> buffer(4096);
    for (;;) {
        std::unique_lock lock(pipeline.mutex);
        // Nobody decodes the pictures here; dropping their packets keeps the demuxer going.
        pipeline.videoPackets.clear();
        pipeline.changed.notify_all();
        if (ring.empty())
            pipeline.changed.wait_for(lock, std::chrono::milliseconds(20));
        if (ring.drained())
            break;
        int64_t startUs = 0;
        const int64_t n = ring.read(buffer.data(), int64_t(buffer.size()), startUs);
        if (n > 0 && sound.firstUs < 0)
            sound.firstUs = startUs;
        const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
        for (int64_t i = 0; i < n / kBytesPerFrame; ++i)
            sound.left.push_back(samples[i * kDeviceChannels]);
        pipeline.changed.notify_all();
    }
    {
        std::lock_guard lock(pipeline.mutex);
        pipeline.quit = true;
    }
    pipeline.changed.notify_all();
    demuxThread.join();
    decodeThread.join();
    return sound;
}

// Index of the first sample from `from` on where the tone turns into the beep, found by counting
// zero crossings in 5 ms windows: at normal speed the 440 Hz tone crosses about 4.4 times and the
// 880 Hz beep 8.8 times; at double speed both count twice as many.
int64_t firstBeepSample(const std::vector<int16_t>& left, int minCrossings, size_t from = 0)
{
    const int window = kDeviceRate / 200;
    for (size_t start = from; start + window < left.size(); start += window / 4) {
        int crossings = 0;
        for (size_t i = start + 1; i < start + window; ++i)
            crossings += (left[i - 1] < 0) != (left[i] < 0);
        if (crossings >= minCrossings)
            return int64_t(start);
    }
    return -1;
}
} // namespace

class AudioPathTest : public QObject {
    Q_OBJECT
private slots:
    void soundAfterASeekStartsThereAndKeepsTime();
    void doubleSpeedHalvesTheSound();
};

void AudioPathTest::soundAfterASeekStartsThereAndKeepsTime()
{
    const DrainedSound sound = drainFrom(1500000, 1000);
    QVERIFY(!sound.left.empty());
    QVERIFY2(std::abs(sound.firstUs - 1500000) < 1000, qPrintable(QString::number(sound.firstUs)));
    // 1.5 s of sound remain, and the next beep comes at 2.0 s.
    QVERIFY(std::abs(int64_t(sound.left.size()) - kDeviceRate * 3 / 2) < kDeviceRate / 50);
    const int64_t beep = firstBeepSample(sound.left, 7);
    QVERIFY(beep >= 0);
    const double beepMs = sound.firstUs / 1000.0 + beep * 1000.0 / kDeviceRate;
    QVERIFY2(std::abs(beepMs - 2000) < 10, qPrintable(QString::number(beepMs)));
}

void AudioPathTest::doubleSpeedHalvesTheSound()
{
    const DrainedSound sound = drainFrom(0, 2000);
    // Three seconds of sound play in one and a half; each device sample carries twice the media time.
    QVERIFY(std::abs(int64_t(sound.left.size()) - kDeviceRate * 3 / 2) < kDeviceRate / 50);
    // The beep of second 1 sounds half a second in (past the one at 0 s, 20 ms long at this rate).
    const int64_t beep = firstBeepSample(sound.left, 14, kDeviceRate / 10);
    QVERIFY(beep >= 0);
    QVERIFY2(std::abs(beep - kDeviceRate / 2) < kDeviceRate / 100, qPrintable(QString::number(beep)));
}

QTEST_GUILESS_MAIN(AudioPathTest)
#include "AudioPathTest.moc"
