// The playback clock against a simulated sound device (its own buffer and latency, no sound
// server) on simulated time: the picture follows the sound, sound that starts late leaves the picture alone, and a
// device that goes away mid-play leaves playback running on the silent clock until the next open
// finds a device again.
#include "NullAudioOutput.h"
#include "Player.h"

#include "SimulatedPlayback.h"
#include <QSignalSpy>
#include <QTest>

using namespace movra;

namespace {
const QString kToneClip = QStringLiteral(LUMORA_TESTDATA_DIR "/video/avi_mjpeg_pcm16.avi");     // 3 s, 75 frames
const QString kLateClip = QStringLiteral(LUMORA_TESTDATA_DIR "/video/sync_mov_late_sound.mov"); // sound from 2 s
constexpr NullAudioOutput::Device kDevice{40000, 25000};

// Opens simulated devices and keeps the last one, so a test can take it away.
struct DeviceShelf {
    const TimeSource& time;
    NullAudioOutput* last = nullptr;
    int opened = 0;
    bool available = true;
    AudioOutputFactory factory()
    {
        return [this](const SoundFormat& wanted, SoundFeed& feed) -> std::unique_ptr<AudioOutput> {
            if (!available)
                return nullptr;
            auto device = std::make_unique<NullAudioOutput>(wanted, feed, kDevice, time);
            last = device.get();
            ++opened;
            return device;
        };
    }
};
} // namespace

class SoundClockTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { time_ = &useSimulatedPlayback(); }
    void pictureKeepsTimeWithTheDevice();
    void lateSoundLeavesThePictureAtItsStart();
    void lostDeviceLeavesPlaybackRunningAndTheNextOpenFindsOne();
    void lostDeviceIsToldUntilItComesBack();

private:
    SimulatedTime* time_ = nullptr;
};

void SoundClockTest::pictureKeepsTimeWithTheDevice()
{
    DeviceShelf shelf{*time_};
    Player player;
    player.setAudioOutputFactory(shelf.factory());
    QCOMPARE(player.open(kToneClip), MediaError::None);
    QVERIFY(player.hasSoundOutput());
    QVERIFY(player.waitForPicture(10000)); // time stands still while the test is not in the event loop
    QSignalSpy ended(&player, &Player::endReached);
    int64_t endedUs = 0;
    connect(&player, &Player::endReached, this, [&] { endedUs = time_->nowUs(); });
    const int64_t startUs = time_->nowUs();
    player.play(player.info().durationUs);
    QVERIFY(ended.wait(10000));
    // Three seconds of media take three seconds and the device's latency to start, within a frame,
    // and every picture is shown on the way.
    const int64_t tookMs = (endedUs - startUs) / 1000;
    QVERIFY2(std::abs(tookMs - 3000 - kDevice.latencyUs / 1000) < 40, qPrintable(QString::number(tookMs)));
    QCOMPARE(player.droppedFrames(), 0);
}

void SoundClockTest::lateSoundLeavesThePictureAtItsStart()
{
    DeviceShelf shelf{*time_};
    Player player;
    player.setAudioOutputFactory(shelf.factory());
    QCOMPARE(player.open(kLateClip), MediaError::None);
    player.play(player.info().durationUs);
    QVERIFY(time_->runFor(1000));
    // A second in, the picture is a second in: not skipped ahead to where the sound begins.
    QVERIFY2(player.currentFrame() >= 20 && player.currentFrame() <= 27,
             qPrintable(QString::number(player.currentFrame())));
    player.pause();
}

void SoundClockTest::lostDeviceLeavesPlaybackRunningAndTheNextOpenFindsOne()
{
    DeviceShelf shelf{*time_};
    Player player;
    player.setAudioOutputFactory(shelf.factory());
    QCOMPARE(player.open(kToneClip), MediaError::None);
    QSignalSpy ended(&player, &Player::endReached);
    player.play(player.info().durationUs);
    QVERIFY(time_->runFor(800));
    shelf.available = false;
    shelf.last->loseDevice();
    const int frameAtLoss = player.currentFrame();
    QVERIFY(time_->runFor(500));
    QVERIFY(player.isPlaying());
    QVERIFY2(player.currentFrame() > frameAtLoss + 8, qPrintable(QString::number(player.currentFrame() - frameAtLoss)));
    QVERIFY(!player.hasSoundOutput());
    QVERIFY(ended.wait(5000));
    QCOMPARE(player.currentFrame(), 74);

    // Still no device: playing again stays silent. Then one comes back, and the next open uses it.
    player.seek(0);
    player.play(player.info().durationUs);
    QVERIFY(!player.hasSoundOutput());
    player.pause();
    shelf.available = true;
    QCOMPARE(player.open(kToneClip), MediaError::None);
    QVERIFY(player.hasSoundOutput());
    QCOMPARE(shelf.opened, 2);
}

void SoundClockTest::lostDeviceIsToldUntilItComesBack()
{
    DeviceShelf shelf{*time_};
    Player player;
    player.setAudioOutputFactory(shelf.factory());
    QCOMPARE(player.open(kToneClip), MediaError::None);
    QSignalSpy changed(&player, &Player::soundDeviceChanged);
    player.play(player.info().durationUs);
    QVERIFY(time_->runFor(500));
    QVERIFY(!player.soundDeviceLost());
    shelf.available = false;
    shelf.last->loseDevice();
    QVERIFY(time_->runFor(300));
    QVERIFY(player.soundDeviceLost());
    QCOMPARE(changed.count(), 1);
    // The device comes back while playing: it is found again without a new play, and said so.
    shelf.available = true;
    QVERIFY(time_->runFor(1500));
    QVERIFY(!player.soundDeviceLost());
    QVERIFY(player.hasSoundOutput());
    QVERIFY(player.isPlaying());
    QCOMPARE(changed.count(), 2);
}

QTEST_GUILESS_MAIN(SoundClockTest)
#include "SoundClockTest.moc"
