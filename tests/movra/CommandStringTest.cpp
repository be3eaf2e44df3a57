// Media command strings typed at the video control: each row runs its commands in turn (split at
// " | ") on a control holding a 50-frame, 12.5 fps, 4 s clip, and checks the answer of the last.
#include "MediaError.h"
#include "Movra.h"
#include "VideoCorpus.h"

#include "SimulatedPlayback.h"
#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

// Registers the enum with the meta-type system so it can serve as a QTest data column and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(movra::MediaError)

namespace {
using E = movra::MediaError;
// 50 frames at 12.5 fps make 4 s. The millisecond rows rely on this: the length reads 4000 and
// 4001 is out of range.
const QString kClip = QStringLiteral(LUMORA_TESTDATA_DIR "/video/mov_h264_12.5fps.mov");
} // namespace

class CommandStringTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test, so every Movra built here plays under simulated playback.
    void initTestCase() { useSimulatedPlayback(); }
    void answersAndErrors_data();
    void answersAndErrors();
    void waitReturnsWhenPlaybackHasEnded();
    void waitEndsEarlyWhenNobodyIsLeftToWatch_data();
    void waitEndsEarlyWhenNobodyIsLeftToWatch();
    void windowStateHidesAndShowsTheControl();
    void setAudioSwitchesMute();
};

void CommandStringTest::answersAndErrors_data()
{
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<movra::MediaError>("error");

    // status
    QTest::newRow("mode") << "status mode"
                          << "stopped" << E::None;
    // Verbs and items match regardless of case, and runs of blanks are treated as single
    // separators.
    QTest::newRow("case and blanks") << "  STATUS    Mode  "
                                     << "stopped" << E::None;
    QTest::newRow("length") << "status length"
                            << "50" << E::None;
    QTest::newRow("position") << "status position"
                              << "0" << E::None;
    QTest::newRow("start position") << "status start position"
                                    << "0" << E::None;
    QTest::newRow("ready") << "status ready"
                           << "true" << E::None;
    QTest::newRow("time format") << "status time format"
                                 << "frames" << E::None;
    // The frame rate comes back in thousandths: 12.5 fps answers "12500".
    QTest::newRow("frame rate") << "status frame rate"
                                << "12500" << E::None;
    QTest::newRow("speed") << "status speed"
                           << "1000" << E::None;
    QTest::newRow("volume") << "status volume"
                            << "1000" << E::None;
    QTest::newRow("media present") << "status media present"
                                   << "true" << E::None;
    QTest::newRow("tracks") << "status number of tracks"
                            << "1" << E::None;
    // A missing item gives MissingArgument, while an unknown item or one too many gives
    // BadArgument.
    QTest::newRow("status without item") << "status"
                                         << "" << E::MissingArgument;
    QTest::newRow("status unknown item") << "status colour"
                                         << "" << E::BadArgument;
    QTest::newRow("status two items") << "status mode length"
                                      << "" << E::BadArgument;
    // seek
    QTest::newRow("seek to frame") << "seek to 20 | status position"
                                   << "20" << E::None;
    // Seeking to 50 is accepted, but 51 and -1 are out of range, so positions run from 0 to 50
    // inclusive.
    QTest::newRow("seek to length") << "seek to 50 | status position"
                                    << "50" << E::None;
    QTest::newRow("seek past end") << "seek to 51"
                                   << "" << E::PositionOutOfRange;
    QTest::newRow("seek negative") << "seek to -1"
                                   << "" << E::PositionOutOfRange;
    QTest::newRow("seek to word") << "seek to middle"
                                  << "" << E::BadArgument;
    QTest::newRow("seek without target") << "seek to"
                                         << "" << E::MissingArgument;
    QTest::newRow("seek end") << "seek to end | status position"
                              << "50" << E::None;
    QTest::newRow("seek start") << "seek to 30 | seek to start | status position"
                                << "0" << E::None;
    // Once the format is ms, seek targets and reported positions are both in milliseconds.
    QTest::newRow("seek ms") << "set time format ms | seek to 1000 | status position"
                             << "1000" << E::None;
    QTest::newRow("seek ms past end") << "set time format milliseconds | seek to 4001"
                                      << "" << E::PositionOutOfRange;
    // time format
    QTest::newRow("length in ms") << "set time format ms | status length"
                                  << "4000" << E::None;
    // The long name "milliseconds" is accepted as input and is also the name status reports back.
    QTest::newRow("time format read back") << "set time format milliseconds | status time format"
                                           << "milliseconds" << E::None;
    QTest::newRow("unknown time format") << "set time format furlongs"
                                         << "" << E::BadArgument;
    QTest::newRow("set nothing") << "set"
                                 << "" << E::MissingArgument;
    // play, pause, resume, stop, cue
    QTest::newRow("play") << "play | status mode"
                          << "playing" << E::None;
    QTest::newRow("pause") << "play | pause | status mode"
                           << "paused" << E::None;
    QTest::newRow("resume") << "play | pause | resume | status mode"
                            << "playing" << E::None;
    QTest::newRow("stop") << "play | stop | status mode"
                          << "stopped" << E::None;
    // A start after the end gives ReversedRange rather than an out-of-range error.
    QTest::newRow("play reversed") << "play from 10 to 5"
                                   << "" << E::ReversedRange;
    QTest::newRow("play past end") << "play to 60"
                                   << "" << E::PositionOutOfRange;
    QTest::newRow("play stray word") << "play from 1 quickly"
                                     << "" << E::BadArgument;
    // After a seek to frame 12, cue leaves the position at 0.
    QTest::newRow("cue") << "seek to 12 | cue | status position"
                         << "0" << E::None;
    // speed and volume
    QTest::newRow("set speed") << "set speed 500 | status speed"
                               << "500" << E::None;
    // Speed 0 and 2001 are rejected, and so is volume 1001, while speed 500 and volume 500 are
    // accepted.
    QTest::newRow("speed zero") << "set speed 0"
                                << "" << E::ValueOutOfRange;
    QTest::newRow("speed too fast") << "set speed 2001"
                                    << "" << E::ValueOutOfRange;
    QTest::newRow("volume") << "setaudio volume to 500 | status volume"
                            << "500" << E::None;
    QTest::newRow("volume too loud") << "setaudio volume to 1001"
                                     << "" << E::ValueOutOfRange;
    // The "to" keyword is required: without it the value counts as a bad argument.
    QTest::newRow("volume without to") << "setaudio volume 5"
                                       << "" << E::BadArgument;
    // geometry, window, capability, info
    QTest::newRow("where source") << "where source"
                                  << "0 0 320 240" << E::None;
    QTest::newRow("put destination") << "put destination at 10 20 100 50 | where destination"
                                     << "10 20 100 50" << E::None;
    // A rectangle with zero width is rejected as out of range.
    QTest::newRow("put empty rectangle") << "put destination at 0 0 0 10"
                                         << "" << E::ValueOutOfRange;
    QTest::newRow("window bad state") << "window state sideways"
                                      << "" << E::BadArgument;
    QTest::newRow("can play") << "capability can play"
                              << "true" << E::None;
    QTest::newRow("can seek") << "capability can seek"
                              << "true" << E::None;
    QTest::newRow("has audio") << "capability has audio"
                               << "true" << E::None;
    QTest::newRow("has video") << "capability has video"
                               << "true" << E::None;
    QTest::newRow("can fly") << "capability can fly"
                             << "" << E::BadArgument;
    // "info file" answers with the path exactly as it was opened.
    QTest::newRow("info file") << "info file" << kClip << E::None;
    // devices, open and close
    QTest::newRow("alias") << "open \"" + kClip + "\" type quicktime alias movie | status movie mode"
                           << "stopped" << E::None;
    QTest::newRow("alias case") << "open \"" + kClip + "\" alias Movie | play MOVIE | status movie mode"
                                << "playing" << E::None;
    QTest::newRow("unknown device") << "play cinema from 1"
                                    << "" << E::UnknownDevice;
    QTest::newRow("stray word") << "pause now"
                                << "" << E::BadArgument;
    // After close, "status mode" still answers, with "not ready", while position, play and seek
    // fail with NotOpen.
    QTest::newRow("closed mode") << "close | status mode"
                                 << "not ready" << E::None;
    QTest::newRow("closed position") << "close | status position"
                                     << "" << E::NotOpen;
    QTest::newRow("closed play") << "close | play"
                                 << "" << E::NotOpen;
    QTest::newRow("closed seek") << "close | seek to 3"
                                 << "" << E::NotOpen;
    QTest::newRow("open missing file") << "open \"/no/such/clip.avi\""
                                       << "" << E::FileNotFound;
    QTest::newRow("open unknown type") << "open \"" + kClip + "\" type gramophone"
                                       << "" << E::BadArgument;
    // An unbalanced quote is a parse error, reported as BadArgument before any file lookup.
    QTest::newRow("open unbalanced quote") << "open \"" + kClip << "" << E::BadArgument;
    // "open" with no file name reopens the file set on the control, so the length reads 50 again.
    QTest::newRow("reopen") << "close | open | status length"
                            << "50" << E::None;
    // nonsense
    QTest::newRow("unknown verb") << "frobnicate"
                                  << "" << E::UnknownCommand;
    // An empty string and one made only of blanks both give EmptyCommand.
    QTest::newRow("empty") << ""
                           << "" << E::EmptyCommand;
    QTest::newRow("blanks") << "   "
                            << "" << E::EmptyCommand;
}

// Each row gets a fresh control, opened on kClip through setCommand(kOpen), and the open must
// succeed before the row's commands run.
void CommandStringTest::answersAndErrors()
{
    QFETCH(QString, commands);
    QFETCH(QString, answer);
    QFETCH(movra::MediaError, error);
    Movra movra;
    movra.resize(320, 240);
    movra.setFileName(kClip);
    movra.setCommand(Movra::kOpen);
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
    for (const QString& command : commands.split(QStringLiteral(" | ")))
        movra.setCommandString(command);
    // Answer and error are read once, after all commands, so a row checks what its last command
    // left behind.
    QCOMPARE(movra.ReturnString(), answer);
    QCOMPARE(movra.ErrorCode(), int(error));
    // The error message must be empty exactly when there is no error.
    QCOMPARE(movra.ErrorMessage().isEmpty(), error == movra::MediaError::None);
}

void CommandStringTest::waitReturnsWhenPlaybackHasEnded()
{
    Movra movra;
    movra.setFileName(kClip);
    movra.setCommand(Movra::kOpen);
    // With "wait", the call returns only after playback has reached frame 5. The barcode drawn in
    // the shown frame must then match that position.
    movra.setCommandString("play from 2 to 5 wait");
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
    QCOMPARE(movra.Mode(), QStringLiteral("stopped"));
    QCOMPARE(movra.Position(), 5);
    QCOMPARE(readBarcode(movra.shownFrame()), 5);
}

void CommandStringTest::waitEndsEarlyWhenNobodyIsLeftToWatch_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("application quits") << "quit";
    QTest::newRow("window closed") << "close";
    QTest::newRow("control freed") << "free";
}

// A handler that runs during the wait quits, closes the window or frees the control: the command returns
// while the clip still plays (it would take 4 s), without touching what is gone.
void CommandStringTest::waitEndsEarlyWhenNobodyIsLeftToWatch()
{
    QFETCH(QString, what);
    // Closing the window must end the wait by itself, not by quitting the application as the last one.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Restores the application-wide setting on every exit from the test, including a failed check.
    const auto restore = qScopeGuard([] { QGuiApplication::setQuitOnLastWindowClosed(true); });
    QWidget window;
    // The QPointer turns null when the control is deleted, so the "free" row can detect the
    // deletion without touching freed memory.
    const QPointer<Movra> movra = new Movra(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    movra->setFileName(kClip);
    movra->setCommand(Movra::kOpen);
    // The outer callback runs inside exec, queues the inner one, and then blocks in "play wait".
    // The inner callback fires during that wait and quits, closes the window or frees the control.
    // For close and free, exit(0) afterwards ends the outer exec, while quit has already ended it.
    QTimer::singleShot(0, qApp, [&] {
        QTimer::singleShot(0, qApp, [&] {
            if (what == "quit")
                QCoreApplication::quit();
            else if (what == "close")
                window.close();
            else
                delete movra.data();
        });
        movra->setCommandString("play wait");
        if (what != "quit")
            QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    // For "free" only, the control must be gone, and nothing more can be asked of it.
    if (what == "free") {
        QVERIFY(!movra);
        return;
    }
    QCOMPARE(movra->ErrorCode(), int(movra::MediaError::None));
    // The mode is still "playing" because the 4 s clip has not finished; the wait ended early
    // rather than at the end of the clip.
    QCOMPARE(movra->Mode(), QStringLiteral("playing"));
}

void CommandStringTest::windowStateHidesAndShowsTheControl()
{
    Movra movra;
    movra.show();
    // "window state hide" and "window state show" hide and show the control itself.
    movra.setCommandString("window state hide");
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
    QVERIFY(!movra.isVisible());
    movra.setCommandString("window state show");
    QVERIFY(movra.isVisible());
}

void CommandStringTest::setAudioSwitchesMute()
{
    Movra movra;
    // "set audio all off" and "set audio all on" switch mute, with case ignored as for the other
    // commands.
    movra.setCommandString("set audio all off");
    QCOMPARE(movra.ErrorCode(), int(movra::MediaError::None));
    QVERIFY(movra.Mute());
    movra.setCommandString("SET AUDIO ALL ON");
    QVERIFY(!movra.Mute());
}

QTEST_MAIN(CommandStringTest)
#include "CommandStringTest.moc"
