// The video control's sound on a real sound server: a private PulseAudio server with a virtual
// output, its monitor recorded from before playback starts. Every flash-and-beep clip is played
// through the control, and the time each beep was heard is set against the time its flash was
// painted. Without the server packages this test fails: it is the only proof that sound and
// picture meet for a user.
#include "MediaError.h"
#include "MonitorRecorder.h"
#include "Movra.h"
#include "PlayerWindow.h"
#include "PulseAudioOutput.h"
#include "PulseServer.h"
#include "SyncFigures.h"

#include <QTest>

namespace {
using Clock = MonitorRecorder::Clock;

QString clip(const char* name) { return QStringLiteral(LUMORA_TESTDATA_DIR "/video/") + QLatin1String(name); }
// Beeps and flashes at every whole second; see tests/data/video/README.md.
const char* const kPcmClip = "sync_avi_pcm48_stereo.avi"; // 3 s
const char* const kToneClip = "avi_mjpeg_pcm16.avi";      // 3 s of a steady tone

constexpr double kMedianLimitMs = 10;
constexpr double kP95LimitMs = 20;
constexpr double kDriftLimitMs = 8;
constexpr double kShownShare = 0.995;
constexpr int kMuteLimitMs = 20;
// The virtual output plays in blocks of a few milliseconds: what it had already taken when the
// seek came is heard. Nothing after that may be.
constexpr int kOldSoundLimitMs = 10;
constexpr int kEndTimeoutMs = 30000;

// The control on screen, with its flashes watched.
struct Session {
    Movra movra;
    FlashWatcher watcher{movra};

    explicit Session(const char* name)
    {
        movra.resize(160, 120);
        movra.show();
        movra.setTimeFormat(1);
        movra.setFileName(clip(name));
        movra.setCommand(Movra::kOpen);
    }
    void waitForPosition(int ms)
    {
        QVERIFY(runEventsUntil([&] { return movra.Position() >= ms || movra.Mode() != "playing"; }, kEndTimeoutMs));
    }
    void waitForEnd()
    {
        QVERIFY(runEventsUntil([&] { return movra.Mode() == QStringLiteral("stopped"); }, kEndTimeoutMs));
    }
};

// At least `pairs` flashes with their beep: a picture shown at play's first sample may pair too.
void verifySync(const SyncFigures& figures, int pairs)
{
    qInfo("%s", qPrintable(figures.describe()));
    QVERIFY2(int(figures.offsetsMs.size()) >= pairs, qPrintable(figures.describe()));
    QVERIFY2(std::abs(figures.medianMs) <= kMedianLimitMs, qPrintable(figures.describe()));
    QVERIFY2(figures.p95AbsMs <= kP95LimitMs, qPrintable(figures.describe()));
}
} // namespace

class SoundServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsInSync_data();
    void playsInSync();
    void seekLeavesNoOldSound();
    void pauseAndResumeStayInSync();
    void repeatStaysInSync();
    void muteActsAtOnce();
    void playerWindowKeepsTheControlsTime();
    void killedServerLeavesPictureRunningAndNextOpenHasSound();

private:
    Clock::time_point startRecording();
    SyncFigures measure(const Session& session, Clock::time_point since) const;

    PulseServer server_;
    MonitorRecorder recorder_;
};

void SoundServerTest::initTestCase()
{
    QString error;
    if (!server_.start(error) || !recorder_.start(server_.address(), PulseServer::monitorName(), error))
        QFAIL(qPrintable(error));
    movra::setDefaultAudioOutputFactory(movra::PulseAudioOutput::factory(server_.address()));
}

// The monitor is recorded all the time: with nobody listening at low latency the virtual output
// renders seconds of silence ahead, and a stream opened then would be heard only after them.
Clock::time_point SoundServerTest::startRecording()
{
    QTest::qWait(50); // the opening picture is painted before the measured span begins
    return Clock::now();
}

SyncFigures SoundServerTest::measure(const Session& session, Clock::time_point since) const
{
    std::vector<Clock::time_point> flashes;
    for (const Clock::time_point& t : session.watcher.flashes())
        if (t >= since)
            flashes.push_back(t);
    return measureSync(flashes, beepOnsets(recorder_, since));
}

void SoundServerTest::playsInSync_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("toMs");   // 0: to the end
    QTest::addColumn<int>("pairs");  // flashes that have a beep
    QTest::addColumn<int>("frames"); // every frame must show; 0: not counted
    QTest::newRow("AVI PCM 48 kHz stereo") << kPcmClip << 1000 << 0 << 2 << 0;
    QTest::newRow("MOV AAC 5.1") << "sync_mov_aac51.mov" << 1000 << 0 << 3 << 0;
    QTest::newRow("AVI MP3 44.1 kHz, 20 s") << "sync_avi_mp3_44k.avi" << 1000 << 0 << 19 << 500;
    QTest::newRow("MOV sound 2 s late") << "sync_mov_late_sound.mov" << 1000 << 0 << 3 << 0;
    QTest::newRow("speed 500") << kPcmClip << 500 << 2200 << 2 << 0;
    QTest::newRow("speed 2000") << kPcmClip << 2000 << 0 << 2 << 0;
}

void SoundServerTest::playsInSync()
{
    QFETCH(QString, name);
    QFETCH(int, speed);
    QFETCH(int, toMs);
    QFETCH(int, pairs);
    QFETCH(int, frames);
    Session session(qPrintable(name));
    QCOMPARE(session.movra.ErrorCode(), int(movra::MediaError::None));
    session.movra.setSpeed(speed);
    const Clock::time_point since = startRecording();
    if (toMs > 0) {
        session.movra.setTo(toMs);
        session.movra.setCommand(Movra::kPlayTo);
    } else {
        session.movra.setCommand(Movra::kPlay);
    }
    session.waitForEnd();
    QTest::qWait(100);
    const SyncFigures figures = measure(session, since);
    verifySync(figures, pairs);
    if (frames > 0) {
        QVERIFY2(std::abs(figures.driftMs) <= kDriftLimitMs, qPrintable(figures.describe()));
        qInfo("%d of %d frames painted", session.watcher.picturesPainted(), frames);
        QVERIFY(session.watcher.picturesPainted() >= kShownShare * frames);
    }
    if (name.contains("late")) {
        // The picture starts at its first frame: the flash of second 1 comes a second in.
        std::vector<Clock::time_point> flashes;
        for (const Clock::time_point& t : session.watcher.flashes())
            if (t >= since)
                flashes.push_back(t);
        QVERIFY(flashes.size() >= 4);
        const double firstFlashMs = std::chrono::duration<double, std::milli>(flashes[0] - since).count();
        QVERIFY2(firstFlashMs > 900 && firstFlashMs < 1300, qPrintable(QString::number(firstFlashMs)));
    }
}

void SoundServerTest::seekLeavesNoOldSound()
{
    Session session(kPcmClip);
    startRecording();
    session.movra.setCommand(Movra::kPlay);
    // In the middle of the beep of second 1, play on from 1.5 s, where all is quiet until 2 s.
    session.waitForPosition(1010);
    session.movra.setFrom(1500);
    const Clock::time_point asked = Clock::now();
    session.movra.setCommand(Movra::kPlayFrom);
    const Clock::time_point done = Clock::now();
    session.waitForEnd();
    QTest::qWait(100);
    const double afterAsking = soundHeardAfterMs(recorder_, asked, 300);
    const double afterDone = soundHeardAfterMs(recorder_, done, 300);
    qInfo("old sound heard %.1f ms after the command was given, %.1f ms after it returned (it took %.1f ms)",
          afterAsking, afterDone, std::chrono::duration<double, std::milli>(done - asked).count());
    QVERIFY2(afterDone <= kOldSoundLimitMs, qPrintable(QString::number(afterDone)));
    verifySync(measure(session, done), 1);
}

void SoundServerTest::pauseAndResumeStayInSync()
{
    Session session(kPcmClip);
    const Clock::time_point since = startRecording();
    session.movra.setCommand(Movra::kPlay);
    session.waitForPosition(600);
    session.movra.setCommand(Movra::kPause);
    runEventsUntil([] { return false; }, 300);
    session.movra.setCommand(Movra::kResume);
    session.waitForEnd();
    QTest::qWait(100);
    verifySync(measure(session, since), 2);
    QCOMPARE(session.movra.ErrorCode(), int(movra::MediaError::None));
}

void SoundServerTest::repeatStaysInSync()
{
    Session session(kPcmClip);
    session.movra.setRepeat(true);
    const Clock::time_point since = startRecording();
    session.movra.setFrom(500);
    session.movra.setTo(2500);
    session.movra.setCommand(Movra::kPlayFromTo);
    // Two loops of two seconds, each with the flashes and beeps of seconds 1 and 2.
    runEventsUntil([] { return false; }, 4300);
    session.movra.setCommand(Movra::kStop);
    QTest::qWait(100);
    const SyncFigures figures = measure(session, since);
    verifySync(figures, 4);
}

void SoundServerTest::muteActsAtOnce()
{
    Session session(kToneClip);
    startRecording();
    session.movra.setCommand(Movra::kPlay);
    session.waitForPosition(1500);
    const Clock::time_point muted = Clock::now();
    session.movra.setMute(true);
    QTest::qWait(300);
    session.movra.setCommand(Movra::kStop);
    const double heardMs = soundHeardAfterMs(recorder_, muted, 250);
    qInfo("sound heard %.1f ms after Mute", heardMs);
    QVERIFY2(heardMs <= kMuteLimitMs, qPrintable(QString::number(heardMs)));
}

// The player window shows the control's picture on the control's clock: the same figures as the
// control alone.
void SoundServerTest::playerWindowKeepsTheControlsTime()
{
    PlayerWindow p;
    // As the File menu's choice does (the dialog itself is tested with the window).
    p.movra()->setFileName(clip("sync_mov_aac51.mov"));
    p.movra()->setDeviceType(Movra::kDeviceMov);
    FlashWatcher watcher(*p.movra());
    const Clock::time_point since = startRecording();
    p.click("cmdOpenPlay");
    QVERIFY(runEventsUntil([&] { return p.movra()->Mode() == QStringLiteral("stopped"); }, kEndTimeoutMs));
    QTest::qWait(100);
    std::vector<Clock::time_point> flashes;
    for (const Clock::time_point& t : watcher.flashes())
        if (t >= since)
            flashes.push_back(t);
    verifySync(measureSync(flashes, beepOnsets(recorder_, since)), 3);
}

void SoundServerTest::killedServerLeavesPictureRunningAndNextOpenHasSound()
{
    {
        Session session(kPcmClip);
        startRecording();
        session.movra.setCommand(Movra::kPlay);
        session.waitForPosition(1000);
        server_.kill();
        const int paintedAtKill = session.watcher.picturesPainted();
        const int positionAtKill = session.movra.Position();
        QTest::qWait(300);
        QCOMPARE(session.movra.Mode(), QStringLiteral("playing"));
        QVERIFY(session.movra.Position() > positionAtKill + 200);
        // The panels tell that the sound is gone while the picture plays on.
        QCOMPARE(session.movra.ErrorCode(), int(movra::MediaError::SoundDeviceLost));
        session.waitForEnd();
        QVERIFY2(session.watcher.picturesPainted() > paintedAtKill + 25,
                 qPrintable(QString::number(session.watcher.picturesPainted() - paintedAtKill)));
        QCOMPARE(session.movra.ErrorCode(), int(movra::MediaError::SoundDeviceLost));
        recorder_.stop();
    }
    QString error;
    if (!server_.start(error) || !recorder_.start(server_.address(), PulseServer::monitorName(), error))
        QFAIL(qPrintable(error));
    // The server is back: the next open finds it.
    Session session(kPcmClip);
    const Clock::time_point since = startRecording();
    session.movra.setCommand(Movra::kPlay);
    session.waitForEnd();
    QTest::qWait(100);
    verifySync(measure(session, since), 2);
    QCOMPARE(session.movra.ErrorCode(), int(movra::MediaError::None));
}

QTEST_MAIN(SoundServerTest)
#include "SoundServerTest.moc"
