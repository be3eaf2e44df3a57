// The video control as the player window drives it: command codes, status read at once after
// each write, playback on the silent clock, notification, repeat, and settings reading back.
#include "MediaError.h"
#include "Movra.h"
#include "VideoCorpus.h"

#include "SimulatedPlayback.h"
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kClip25fps = QStringLiteral(LUMORA_TESTDATA_DIR "/video/avi_noaudio.avi");      // 50 frames
const QString kClip12fps = QStringLiteral(LUMORA_TESTDATA_DIR "/video/mov_h264_12.5fps.mov"); // 50 frames, 4 s
const QString kClipSound = QStringLiteral(LUMORA_TESTDATA_DIR "/video/avi_mjpeg_pcm16.avi");  // 75 frames, 3 s
constexpr int kPlaybackTimeoutMs = 5000;

// A failing QCOMPARE here only returns from this helper. The calling test goes on, but is already
// marked failed.
void openClip(Movra& movra, const QString& path)
{
    movra.setFileName(path);
    movra.setCommand(Movra::kOpen);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
}
} // namespace

class MovraControlTest : public QObject {
    Q_OBJECT
private slots:
    // The simulated clock drives playback. time_ lets tests advance it with runFor and read it
    // with nowUs.
    void initTestCase() { time_ = &useSimulatedPlayback(); }
    void settingsReadBackAsWritten();
    void refusedSettingsKeepTheirValue_data();
    void refusedSettingsKeepTheirValue();
    void commandsNeedAnOpenFile_data();
    void commandsNeedAnOpenFile();
    void invalidCodesAreRefused_data();
    void invalidCodesAreRefused();
    void openReportsStatusAtOnce();
    void seekCommandsShowTheExactFrame();
    void fileWithoutIndexReportsOpeningUntilItsLengthIsKnown();
    void playFromToStopsAtTo();
    void playRunsToTheEndAndStops();
    void pauseHoldsAndResumeContinues();
    void openAndPlayAndAutoPlayStartPlayback();
    void notificationTellsHowCommandsEnded();
    void repeatLoopsTheRange();
    void closeAndReopenDuringPlaybackAreSafe();
    void speedChangesTheRate();
    void effectsShowTheFirstPictureAfterASeek();
    void rotatedClipIsShownTurned();

private:
    SimulatedTime* time_ = nullptr;
};

void MovraControlTest::settingsReadBackAsWritten()
{
    Movra movra;
    const QList<QPair<const char*, QVariant>> settings{{"FileName", QStringLiteral("/some/where/clip.mov")},
                                                       {"DeviceType", 1},
                                                       {"From", 12},
                                                       {"To", 345},
                                                       {"TimeFormat", 1},
                                                       {"Notify", true},
                                                       {"AutoPlay", false},
                                                       {"Repeat", true},
                                                       {"Mute", true},
                                                       {"EffectsEnabled", true},
                                                       {"Speed", 10},
                                                       {"WaveVolume", 32768},
                                                       {"MainEffect", 57},
                                                       {"MainGrain", 8},
                                                       {"MainDelay", 3},
                                                       {"TransitionEnabled", true},
                                                       {"TransitionEffect", 113},
                                                       {"TransitionGrain", 4},
                                                       {"TransitionDelay", 9},
                                                       {"TransitionStyle", 6},
                                                       {"TransitionBackColor", 0x00123456u},
                                                       {"TransitionForeColor", 0x00abcdefu},
                                                       {"DissolveMode", 3},
                                                       {"DissolveEffect1", 11},
                                                       {"DissolveEffect2", 22},
                                                       {"DissolveEffect3", 33},
                                                       {"WandEnabled", true},
                                                       {"WandWidth", 7},
                                                       {"WandColor", 0x00ff8000u}};
    // QObject::setProperty returns true only for properties declared with Q_PROPERTY, so each name
    // must be a real setting, not a dynamic property.
    for (const auto& [name, value] : settings)
        QVERIFY2(movra.setProperty(name, value), name);
    // Every value must read back equal to what was written. This includes the colours as unsigned
    // values and the Speed and WaveVolume values within their ranges.
    for (const auto& [name, value] : settings)
        QVERIFY2(movra.property(name) == value, name);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
}

void MovraControlTest::refusedSettingsKeepTheirValue_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("refused");
    // Each row is a value just outside what the setting accepts. Speed takes 10 and 2000
    // elsewhere, WaveVolume 32768, TimeFormat 1 and DeviceType 1.
    QTest::newRow("speed zero") << QByteArray("Speed") << 0;
    QTest::newRow("speed too fast") << QByteArray("Speed") << 2001;
    QTest::newRow("volume negative") << QByteArray("WaveVolume") << -1;
    QTest::newRow("volume too loud") << QByteArray("WaveVolume") << 65536;
    QTest::newRow("time format") << QByteArray("TimeFormat") << 2;
    QTest::newRow("device type") << QByteArray("DeviceType") << 7;
}

void MovraControlTest::refusedSettingsKeepTheirValue()
{
    QFETCH(QByteArray, name);
    QFETCH(int, refused);
    Movra movra;
    // The value is read first so that, after the refused write, the property can be shown
    // unchanged.
    const QVariant before = movra.property(name);
    movra.setProperty(name, refused);
    QVERIFY(movra.ErrorCode() > 0);
    QVERIFY(!movra.ErrorMessage().isEmpty());
    QCOMPARE(movra.property(name), before);
}

void MovraControlTest::commandsNeedAnOpenFile_data()
{
    QTest::addColumn<int>("code");
    // Every playback and seek code, each of which must be refused while no file is open.
    for (int code :
         {Movra::kCue, Movra::kPause, Movra::kPlay, Movra::kPlayFromStart, Movra::kResume, Movra::kStop,
          Movra::kSeekEnd, Movra::kSeekStart, Movra::kSeekTo, Movra::kPlayFromTo, Movra::kPlayFrom, Movra::kPlayTo})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

void MovraControlTest::commandsNeedAnOpenFile()
{
    QFETCH(int, code);
    Movra movra;
    movra.setCommand(code);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::NotOpen));
    QCOMPARE(movra.ErrorMessage(), QStringLiteral("No video file is open."));
    QCOMPARE(movra.Mode(), QStringLiteral("not ready"));
    // Command still reads back the refused code.
    QCOMPARE(movra.Command(), code);
}

void MovraControlTest::invalidCodesAreRefused_data()
{
    QTest::addColumn<int>("code");
    for (int code : {0, 9, 18, -1}) // numbers no command has
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

void MovraControlTest::invalidCodesAreRefused()
{
    QFETCH(int, code);
    Movra movra;
    movra.setCommand(code);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::InvalidCommandCode));
}

void MovraControlTest::openReportsStatusAtOnce()
{
    Movra movra;
    movra.setCommand(Movra::kClose); // closing with nothing open is harmless
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
    movra.setCommand(Movra::kOpen);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::NoFileName)); // no file name yet
    movra.setFileName(kClip12fps);
    movra.setCommand(Movra::kOpenCue);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
    QCOMPARE(movra.Mode(), QStringLiteral("stopped"));
    QCOMPARE(movra.Length(), 50);
    QCOMPARE(movra.Position(), 0);
    QCOMPARE(movra.StartPosition(), 0);
    // QTRY polls the event loop, because the first picture is decoded after open returns.
    QTRY_COMPARE(readBarcode(movra.shownFrame()), 0); // the picture follows the status
    movra.setTimeFormat(Movra::kTimeFormatMilliseconds);
    // The same 50 frames at 12.5 fps read as 4000 ms.
    QCOMPARE(movra.Length(), 4000);
    movra.setCommand(Movra::kClose);
    QCOMPARE(movra.Mode(), QStringLiteral("not ready"));
    // With nothing open, Length reads 0 and no picture is kept.
    QCOMPARE(movra.Length(), 0);
    QVERIFY(movra.shownFrame().isNull());
}

void MovraControlTest::seekCommandsShowTheExactFrame()
{
    Movra movra;
    openClip(movra, kClip12fps);
    movra.setTo(37);
    movra.setCommand(Movra::kSeekTo);
    // The status describes the seek at once; the picture follows when decoded.
    QCOMPARE(movra.Position(), 37);
    QTRY_COMPARE(readBarcode(movra.shownFrame()), 37);
    movra.setCommand(Movra::kSeekEnd);
    // SeekEnd puts the position at Length (one past the last frame index), while the picture shown
    // is the last frame, 49.
    QCOMPARE(movra.Position(), movra.Length());
    QTRY_COMPARE(readBarcode(movra.shownFrame()), 49);
    movra.setCommand(Movra::kSeekStart);
    QCOMPARE(movra.Position(), 0);
    QTRY_COMPARE(readBarcode(movra.shownFrame()), 0);
    // In milliseconds: frame k starts at k * 80 ms, so 1000 ms shows frame 12.
    movra.setTimeFormat(Movra::kTimeFormatMilliseconds);
    movra.setTo(1000);
    movra.setCommand(Movra::kSeekTo);
    QCOMPARE(movra.Position(), 1000);
    QTRY_COMPARE(readBarcode(movra.shownFrame()), 12);
    // 4001 ms is one past the 4000 ms length. The seek is refused and the position stays at the
    // earlier 1000.
    movra.setTo(4001);
    movra.setCommand(Movra::kSeekTo);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::PositionOutOfRange));
    QCOMPARE(movra.Position(), 1000);
}

// The AVI lost its index with its last 20 %: its frames are counted beside the caller.
void MovraControlTest::fileWithoutIndexReportsOpeningUntilItsLengthIsKnown()
{
    Movra movra;
    openClip(movra, QStringLiteral(LUMORA_TESTDATA_DIR "/video/broken/truncated_80pct.avi"));
    // Right after open the frame count is still unknown, so the mode is "opening" until counting
    // finishes.
    QCOMPARE(movra.Mode(), QStringLiteral("opening"));
    QTRY_COMPARE_WITH_TIMEOUT(movra.Mode(), QStringLiteral("stopped"), kPlaybackTimeoutMs);
    // 81 frames are counted in what remains of the file.
    QCOMPARE(movra.Length(), 81);
    movra.setTo(79); // frame 80 is cut short
    movra.setCommand(Movra::kSeekTo);
    QCOMPARE(movra.Position(), 79);
    QTRY_COMPARE(readBarcode(movra.shownFrame()), 79);
}

void MovraControlTest::playFromToStopsAtTo()
{
    Movra movra;
    openClip(movra, kClip25fps);
    movra.setFrom(5);
    movra.setTo(15);
    movra.setCommand(Movra::kPlayFromTo);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
    QCOMPARE(movra.Mode(), QStringLiteral("playing"));
    // Read at once after the write, the position is at From, give or take the few frames the clock
    // may already have moved.
    QVERIFY(movra.Position() >= 5 && movra.Position() < 10);
    QTRY_COMPARE_WITH_TIMEOUT(movra.Mode(), QStringLiteral("stopped"), kPlaybackTimeoutMs);
    // Playback stops exactly at To, not at the frame after it.
    QCOMPARE(movra.Position(), 15);
    QTRY_COMPARE(readBarcode(movra.shownFrame()), 15); // a late decoder's last picture follows
    // Play To from here on.
    movra.setTo(20);
    movra.setCommand(Movra::kPlayTo);
    QCOMPARE(movra.Mode(), QStringLiteral("playing"));
    QTRY_COMPARE_WITH_TIMEOUT(movra.Mode(), QStringLiteral("stopped"), kPlaybackTimeoutMs);
    QCOMPARE(movra.Position(), 20);
    movra.setTo(10);
    movra.setCommand(Movra::kPlayTo);
    // To 10 lies before the current position 20.
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::ReversedRange)); // backwards is refused
}

void MovraControlTest::playRunsToTheEndAndStops()
{
    Movra movra;
    openClip(movra, kClip25fps);
    movra.setFrom(35);
    movra.setCommand(Movra::kPlayFrom);
    QCOMPARE(movra.Mode(), QStringLiteral("playing"));
    QTRY_COMPARE_WITH_TIMEOUT(movra.Mode(), QStringLiteral("stopped"), kPlaybackTimeoutMs);
    // Reaching the end leaves the position at Length, with the last frame (49) on screen.
    QCOMPARE(movra.Position(), movra.Length());
    QTRY_COMPARE(readBarcode(movra.shownFrame()), 49);
    // Play at the end starts from the beginning again.
    movra.setCommand(Movra::kPlay);
    QCOMPARE(movra.Mode(), QStringLiteral("playing"));
    // "Fewer than three frames in" shows it restarted at 0 rather than staying at 50.
    QVERIFY(movra.Position() < 3);
}

void MovraControlTest::pauseHoldsAndResumeContinues()
{
    Movra movra;
    openClip(movra, kClipSound);
    movra.setCommand(Movra::kPlayFromStart);
    // runFor advances the simulated clock by 200 ms and reports whether it could.
    QVERIFY(time_->runFor(200));
    movra.setCommand(Movra::kPause);
    QCOMPARE(movra.Mode(), QStringLiteral("paused"));
    const int held = movra.Position();
    QVERIFY(held > 0);
    QVERIFY(time_->runFor(200));
    // While paused, 200 ms of clock time leave the position where it was.
    QCOMPARE(movra.Position(), held);
    movra.setCommand(Movra::kResume);
    QCOMPARE(movra.Mode(), QStringLiteral("playing"));
    // Polled, because the position only moves as the event loop runs the clock.
    QTRY_VERIFY_WITH_TIMEOUT(movra.Position() > held, kPlaybackTimeoutMs);
    movra.setCommand(Movra::kStop);
    QCOMPARE(movra.Mode(), QStringLiteral("stopped"));
    const int stopped = movra.Position();
    QVERIFY(time_->runFor(100));
    QCOMPARE(movra.Position(), stopped);
}

void MovraControlTest::openAndPlayAndAutoPlayStartPlayback()
{
    Movra movra;
    movra.setFileName(kClip25fps);
    movra.setCommand(Movra::kOpenPlay);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
    QCOMPARE(movra.Mode(), QStringLiteral("playing"));
    QCOMPARE(movra.Command(), 5);

    Movra automatic;
    automatic.setAutoPlay(true);
    automatic.setFileName(kClip12fps); // choosing the file is enough
    // With AutoPlay set, naming the file opens it and starts playing, with no command written.
    QCOMPARE(automatic.Mode(), QStringLiteral("playing"));
    automatic.setCommand(Movra::kClose);
    automatic.setCommand(Movra::kOpen);
    // A later plain open also starts playback while AutoPlay is on.
    QCOMPARE(automatic.Mode(), QStringLiteral("playing"));
}

void MovraControlTest::notificationTellsHowCommandsEnded()
{
    Movra movra;
    openClip(movra, kClip25fps);
    movra.setNotify(true);
    QList<int> values;
    // Each CommandDone records NotifyValue. Per the cases below, 1 is success, 2 superseded, 4
    // aborted and 8 failed.
    connect(&movra, &Movra::CommandDone, this, [&] { values << movra.NotifyValue(); });

    movra.setCommand(Movra::kSeekStart);
    QVERIFY(values.isEmpty()); // raised from the event loop, after the write
    QTRY_COMPARE(values, QList<int>{1});

    values.clear();
    movra.setFrom(0);
    movra.setTo(3);
    movra.setCommand(Movra::kPlayFromTo);
    // The play range reports 1 only when it reaches To, and playback is stopped by then.
    QTRY_COMPARE_WITH_TIMEOUT(values, QList<int>{1}, kPlaybackTimeoutMs);
    QCOMPARE(movra.Mode(), QStringLiteral("stopped"));

    values.clear();
    movra.setCommand(Movra::kPlayFromStart);
    movra.setCommand(Movra::kStop); // the play is aborted, the stop succeeds
    // The interrupted play reports first, then the command that interrupted it.
    QTRY_COMPARE(values, (QList<int>{4, 1}));

    values.clear();
    movra.setCommand(Movra::kPlayFromStart);
    movra.setCommand(Movra::kSeekEnd); // the play is superseded, the seek succeeds
    QTRY_COMPARE(values, (QList<int>{2, 1}));

    // Without Notify, the command string's own flag asks for it.
    movra.setNotify(false);
    values.clear();
    movra.setCommandString("play from 0 to 2 notify");
    QTRY_COMPARE_WITH_TIMEOUT(values, QList<int>{1}, kPlaybackTimeoutMs);
    values.clear();
    movra.setCommandString("play from 0 notify");
    movra.setCommandString("play from 10");
    // The first play is superseded (2). The second asked for no notification, so nothing more
    // arrives.
    QTRY_COMPARE(values, QList<int>{2});

    values.clear();
    movra.setCommandString("play notify");
    movra.setCommand(Movra::kClose);
    // Closing aborts the pending play, giving 4.
    QTRY_COMPARE(values, QList<int>{4});
    values.clear();
    movra.setCommandString("play notify"); // nothing open: failed
    QTRY_COMPARE(values, QList<int>{8});
}

void MovraControlTest::repeatLoopsTheRange()
{
    Movra movra;
    openClip(movra, kClip25fps);
    movra.setRepeat(true);
    movra.setFrom(10);
    // Frames 10 to 14 are 4 frames at 25 fps, 160 ms, so 500 ms covers about three passes.
    movra.setTo(14); // 160 ms
    movra.setCommand(Movra::kPlayFromTo);
    QVERIFY(time_->runFor(500));
    QCOMPARE(movra.Mode(), QStringLiteral("playing"));
    QVERIFY(movra.Position() >= 10 && movra.Position() <= 14);
    movra.setRepeat(false);
    // With Repeat off, the current pass runs on to To and stops there.
    QTRY_COMPARE_WITH_TIMEOUT(movra.Mode(), QStringLiteral("stopped"), kPlaybackTimeoutMs);
    QCOMPARE(movra.Position(), 14);
}

void MovraControlTest::closeAndReopenDuringPlaybackAreSafe()
{
    Movra movra;
    for (int round = 0; round < 5; ++round) {
        // Rounds alternate between the two clips. The clock runs 0, 30, 60, 90 and 120 ms, so each
        // interruption lands at a different point of playback.
        movra.setFileName(round % 2 ? kClipSound : kClip12fps);
        movra.setCommand(Movra::kOpenPlay);
        QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
        QVERIFY(time_->runFor(30 * round));
        // Odd rounds close while playing, even rounds reopen the same clip while it plays.
        movra.setCommand(round % 2 ? Movra::kClose : Movra::kOpenPlay);
        QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
    }
    movra.setCommand(Movra::kClose);
    QCOMPARE(movra.Mode(), QStringLiteral("not ready"));
    // Destroying the control while it plays is safe as well.
    auto playing = std::make_unique<Movra>();
    openClip(*playing, kClipSound);
    playing->setCommand(Movra::kPlay);
    QVERIFY(time_->runFor(50));
    // Destroying the playing control is the check: the test passes if no crash or hang follows.
    playing.reset();
}

void MovraControlTest::speedChangesTheRate()
{
    Movra movra;
    openClip(movra, kClip25fps);
    movra.setSpeed(2000);
    movra.setFrom(0);
    movra.setTo(25); // one second at normal speed, half at double
    movra.setNotify(true);
    int64_t endedUs = 0;
    // The simulated time at notification shows how long the range really took.
    connect(&movra, &Movra::CommandDone, this, [&] { endedUs = time_->nowUs(); });
    const int64_t startUs = time_->nowUs();
    movra.setCommand(Movra::kPlayFromTo);
    QTRY_VERIFY_WITH_TIMEOUT(endedUs != 0, kPlaybackTimeoutMs);
    QCOMPARE(movra.Mode(), QStringLiteral("stopped"));
    // The notification comes from the event loop, within a step of the end.
    const int64_t tookMs = (endedUs - startUs) / 1000;
    // 25 frames at 25 fps take 1000 ms at normal speed, 500 ms at 2000. The 60 ms margin allows
    // for the event-loop step that delivers the notification.
    QVERIFY2(tookMs >= 500 && tookMs < 560, qPrintable(QString::number(tookMs)));
    QCOMPARE(movra.Position(), 25);
}

void MovraControlTest::effectsShowTheFirstPictureAfterASeek()
{
    Movra movra;
    movra.resize(320, 240);
    // The widget must be shown for grab() to render what the effect draws.
    movra.show();
    openClip(movra, kClip12fps);
    movra.setEffectsEnabled(true);
    movra.setMainEffect(1);
    movra.setMainGrain(8);
    movra.setMainDelay(10);
    movra.setTo(30);
    movra.setCommand(Movra::kSeekTo);
    QCOMPARE(movra.Position(), 30); // the status does not wait for the effect
    // Grabbed while the effect is still running, to compare with the finished picture.
    const QImage during = movra.grab().toImage();
    QTRY_COMPARE_WITH_TIMEOUT(readBarcode(movra.grab().toImage()), 30, kPlaybackTimeoutMs);
    // The final picture differs from the mid-effect one, so the effect really drew over time.
    QTRY_VERIFY(meanDifference(during, movra.grab().toImage()) > 1.0);

    // Playing pictures are never held up by an effect.
    movra.setCommand(Movra::kPlay);
    // A barcode past 31 proves frames kept advancing during playback, with the effect set.
    QTRY_VERIFY_WITH_TIMEOUT(readBarcode(movra.grab().toImage()) > 31, kPlaybackTimeoutMs);
}

// The clip is stored 320x240 with a tag asking for a quarter turn clockwise: shown 240x320, the
// barcode drawn along the stored bottom edge runs down the left edge.
void MovraControlTest::rotatedClipIsShownTurned()
{
    Movra movra;
    movra.resize(240, 320);
    movra.show();
    openClip(movra, QStringLiteral(LUMORA_TESTDATA_DIR "/video/mov_h264_rotate90.mov"));
    movra.setCommandString("where source");
    // The source rectangle reports the turned size, 240 wide by 320 high.
    QCOMPARE(movra.ReturnString(), QStringLiteral("0 0 240 320"));
    movra.setTo(22);
    movra.setCommand(Movra::kSeekTo);
    QTRY_COMPARE(readBarcode(movra.shownFrame()), 22);
    QCOMPARE(movra.shownFrame().size(), QSize(320, 240)); // stored size
    const QImage shown = movra.grab().toImage();
    QCOMPARE(shown.size(), QSize(240, 320));
    // Turning the grab back a quarter turn anticlockwise restores the stored layout, where the
    // barcode can be read.
    const QImage unturned = shown.transformed(QTransform().rotate(-90));
    QCOMPARE(readBarcode(unturned), 22);
}

QTEST_MAIN(MovraControlTest)
#include "MovraControlTest.moc"
