// Media command strings typed at the video control: each row runs its commands in turn (split at
// " | ") on a control holding a 50-frame, 12.5 fps, 4 s clip, and checks the answer of the last.
#include "Movra.h"
#include "VideoCorpus.h"

#include <QTest>
#include "SimulatedSoundDevice.h"

namespace {
const QString kClip = QStringLiteral(LUMORA_TESTDATA_DIR "/video/mov_h264_12.5fps.mov");
}

class CommandStringTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useSimulatedSoundDevice(); }
    void answersAndErrors_data();
    void answersAndErrors();
    void waitReturnsWhenPlaybackHasEnded();
    void windowStateHidesAndShowsTheControl();
    void setAudioSwitchesMute();
};

void CommandStringTest::answersAndErrors_data() {
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("error");

    // status
    QTest::newRow("mode") << "status mode" << "stopped" << 0;
    QTest::newRow("case and blanks") << "  STATUS    Mode  " << "stopped" << 0;
    QTest::newRow("length") << "status length" << "50" << 0;
    QTest::newRow("position") << "status position" << "0" << 0;
    QTest::newRow("start position") << "status start position" << "0" << 0;
    QTest::newRow("ready") << "status ready" << "true" << 0;
    QTest::newRow("time format") << "status time format" << "frames" << 0;
    QTest::newRow("frame rate") << "status frame rate" << "12500" << 0;
    QTest::newRow("speed") << "status speed" << "1000" << 0;
    QTest::newRow("volume") << "status volume" << "1000" << 0;
    QTest::newRow("media present") << "status media present" << "true" << 0;
    QTest::newRow("tracks") << "status number of tracks" << "1" << 0;
    QTest::newRow("status without item") << "status" << "" << 11;
    QTest::newRow("status unknown item") << "status colour" << "" << 12;
    QTest::newRow("status two items") << "status mode length" << "" << 12;
    // seek
    QTest::newRow("seek to frame") << "seek to 20 | status position" << "20" << 0;
    QTest::newRow("seek to length") << "seek to 50 | status position" << "50" << 0;
    QTest::newRow("seek past end") << "seek to 51" << "" << 9;
    QTest::newRow("seek negative") << "seek to -1" << "" << 9;
    QTest::newRow("seek to word") << "seek to middle" << "" << 12;
    QTest::newRow("seek without target") << "seek to" << "" << 11;
    QTest::newRow("seek end") << "seek to end | status position" << "50" << 0;
    QTest::newRow("seek start") << "seek to 30 | seek to start | status position" << "0" << 0;
    QTest::newRow("seek ms") << "set time format ms | seek to 1000 | status position" << "1000" << 0;
    QTest::newRow("seek ms past end") << "set time format milliseconds | seek to 4001" << "" << 9;
    // time format
    QTest::newRow("length in ms") << "set time format ms | status length" << "4000" << 0;
    QTest::newRow("time format read back") << "set time format milliseconds | status time format"
                                           << "milliseconds" << 0;
    QTest::newRow("unknown time format") << "set time format furlongs" << "" << 12;
    QTest::newRow("set nothing") << "set" << "" << 11;
    // play, pause, resume, stop, cue
    QTest::newRow("play") << "play | status mode" << "playing" << 0;
    QTest::newRow("pause") << "play | pause | status mode" << "paused" << 0;
    QTest::newRow("resume") << "play | pause | resume | status mode" << "playing" << 0;
    QTest::newRow("stop") << "play | stop | status mode" << "stopped" << 0;
    QTest::newRow("play reversed") << "play from 10 to 5" << "" << 17;
    QTest::newRow("play past end") << "play to 60" << "" << 9;
    QTest::newRow("play stray word") << "play from 1 quickly" << "" << 12;
    QTest::newRow("cue") << "seek to 12 | cue | status position" << "0" << 0;
    // speed and volume
    QTest::newRow("set speed") << "set speed 500 | status speed" << "500" << 0;
    QTest::newRow("speed zero") << "set speed 0" << "" << 15;
    QTest::newRow("speed too fast") << "set speed 2001" << "" << 15;
    QTest::newRow("volume") << "setaudio volume to 500 | status volume" << "500" << 0;
    QTest::newRow("volume too loud") << "setaudio volume to 1001" << "" << 15;
    QTest::newRow("volume without to") << "setaudio volume 5" << "" << 12;
    // geometry, window, capability, info
    QTest::newRow("where source") << "where source" << "0 0 320 240" << 0;
    QTest::newRow("put destination") << "put destination at 10 20 100 50 | where destination" << "10 20 100 50" << 0;
    QTest::newRow("put empty rectangle") << "put destination at 0 0 0 10" << "" << 15;
    QTest::newRow("window bad state") << "window state sideways" << "" << 12;
    QTest::newRow("can play") << "capability can play" << "true" << 0;
    QTest::newRow("can seek") << "capability can seek" << "true" << 0;
    QTest::newRow("has audio") << "capability has audio" << "true" << 0;
    QTest::newRow("has video") << "capability has video" << "true" << 0;
    QTest::newRow("can fly") << "capability can fly" << "" << 12;
    QTest::newRow("info file") << "info file" << kClip << 0;
    // devices, open and close
    QTest::newRow("alias") << "open \"" + kClip + "\" type quicktime alias movie | status movie mode" << "stopped" << 0;
    QTest::newRow("alias case") << "open \"" + kClip + "\" alias Movie | play MOVIE | status movie mode"
                                << "playing" << 0;
    QTest::newRow("unknown device") << "play cinema from 1" << "" << 13;
    QTest::newRow("stray word") << "pause now" << "" << 12;
    QTest::newRow("closed mode") << "close | status mode" << "not ready" << 0;
    QTest::newRow("closed position") << "close | status position" << "" << 8;
    QTest::newRow("closed play") << "close | play" << "" << 8;
    QTest::newRow("closed seek") << "close | seek to 3" << "" << 8;
    QTest::newRow("open missing file") << "open \"/no/such/clip.avi\"" << "" << 2;
    QTest::newRow("open unknown type") << "open \"" + kClip + "\" type gramophone" << "" << 12;
    QTest::newRow("open unbalanced quote") << "open \"" + kClip << "" << 12;
    QTest::newRow("reopen") << "close | open | status length" << "50" << 0;
    // nonsense
    QTest::newRow("unknown verb") << "frobnicate" << "" << 10;
    QTest::newRow("empty") << "" << "" << 18;
    QTest::newRow("blanks") << "   " << "" << 18;
}

void CommandStringTest::answersAndErrors() {
    QFETCH(QString, commands);
    QFETCH(QString, answer);
    QFETCH(int, error);
    Movra movra;
    movra.resize(320, 240);
    movra.setFileName(kClip);
    movra.setCommand(Movra::kOpen);
    QCOMPARE(movra.ErrorCode(), 0);
    for (const QString& command : commands.split(QStringLiteral(" | ")))
        movra.setCommandString(command);
    QCOMPARE(movra.ReturnString(), answer);
    QCOMPARE(movra.ErrorCode(), error);
    QCOMPARE(movra.ErrorMessage().isEmpty(), error == 0);
}

void CommandStringTest::waitReturnsWhenPlaybackHasEnded() {
    Movra movra;
    movra.setFileName(kClip);
    movra.setCommand(Movra::kOpen);
    movra.setCommandString("play from 2 to 5 wait");
    QCOMPARE(movra.ErrorCode(), 0);
    QCOMPARE(movra.Mode(), QStringLiteral("stopped"));
    QCOMPARE(movra.Position(), 5);
    QCOMPARE(readBarcode(movra.shownFrame()), 5);
}

void CommandStringTest::windowStateHidesAndShowsTheControl() {
    Movra movra;
    movra.show();
    movra.setCommandString("window state hide");
    QCOMPARE(movra.ErrorCode(), 0);
    QVERIFY(!movra.isVisible());
    movra.setCommandString("window state show");
    QVERIFY(movra.isVisible());
}

void CommandStringTest::setAudioSwitchesMute() {
    Movra movra;
    movra.setCommandString("set audio all off");
    QCOMPARE(movra.ErrorCode(), 0);
    QVERIFY(movra.Mute());
    movra.setCommandString("SET AUDIO ALL ON");
    QVERIFY(!movra.Mute());
}

QTEST_MAIN(CommandStringTest)
#include "CommandStringTest.moc"
