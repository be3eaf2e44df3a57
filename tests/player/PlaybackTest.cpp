// The player's main window driving the real video control over short clips of the shared corpus: playing
// until polling stops by itself, pause and resume, seeks, the time format, notifications and errors.
#include "NumberText.h"
#include "PlayerWindow.h"

#include "SimulatedPlayback.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// Joins a corpus file name, which may carry a subfolder such as "broken/", to the video folder of
// the test data; cleanPath folds doubled separators and dot parts.
QString clip(const char* name)
{
    return QDir::cleanPath(QStringLiteral(LUMORA_TESTDATA_DIR "/video/") + QLatin1String(name));
}

// avi_rawbgr24_pcmu8.avi: 20 frames at 10 per second, 2 s.
const char* const kShortClip = "avi_rawbgr24_pcmu8.avi";
// The length panel shows this in the frames time format; at 10 frames per second it equals the
// 2000 ms below.
constexpr int kShortClipFrames = 20;
// What the length panel shows after switching to milliseconds: 20 frames / 10 per second = 2 s.
constexpr int kShortClipMs = 2000;
// Long enough to pause and resume in: 4 s.
const char* const kLongClip = "mov_h264_12.5fps.mov";

// Bound for the QTRY waits that expect polling to stop by itself; well above the 2 s and 4 s of
// the clips played.
constexpr int kPlaybackEndsWithinMs = 8000;

// Matches a leading space, a positive number with no leading zero, " - " and a non-empty message,
// so " 5 - x" matches while "OK" or " 0 - x" does not.
bool isErrorReport(const QString& text)
{
    static const QRegularExpression report(QStringLiteral("^ [1-9][0-9]* - .+"));
    return report.match(text).hasMatch();
}

// Types into a position box with focus held, then moves focus on to the command-string box, so
// that whatever the window does when the box loses focus has run before the next click.
void setPositionBox(const PlayerWindow& p, const char* box, const QString& text)
{
    auto* edit = p.find<QLineEdit>(box);
    edit->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    edit->setText(text);
    p.find("txtMCI")->setFocus(Qt::TabFocusReason);
}

} // namespace

class PlaybackTest : public QObject {
    Q_OBJECT

private slots:
    // The simulated time is set up once for the whole run; runFor advances it and reports whether
    // it could.
    void initTestCase() { time_ = &useSimulatedPlayback(); }
    void openAndPlayPollsUntilStoppedAndShowsTheCompletion();
    void pauseHoldsAndResumePlaysOn();
    void stopShowsTheModeAtOnceAndPollingEndsAtTheNextTick();
    void setupEffectsPausesPlaybackForGood();
    void setupEffectsLeavesPausedAndStoppedMediaAlone();
    void seeksShowTheirPosition();
    void cueShowsStartLengthAndMode();
    void timeFormatSwitchShowsThePanelsInTheNewUnit();
    void playFromToPlaysTheRangeTyped();
    void badCommandStringShowsItsError();
    void commandStringAnswerShowsAsResult();
    void playWithoutAFileShowsTheControlsError();
    void brokenFileShowsTheErrorAndThePlayerStaysUsable();
    void everyPlayableClipOpensAndPlays_data();
    void everyPlayableClipOpensAndPlays();

private:
    // Not owned; set by initTestCase before any test slot runs.
    SimulatedTime* time_ = nullptr;
};

void PlaybackTest::openAndPlayPollsUntilStoppedAndShowsTheCompletion()
{
    PlayerWindow p;
    p.chooseFile(clip(kShortClip));
    p.click("ck3Notify");
    // A click toggles the check box, so a second click is needed when it started out checked;
    // either way Notify ends up on.
    if (!p.movra()->Notify())
        p.click("ck3Notify");
    p.click("cmdOpenPlay");
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Open & Play"));
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));
    // Polling starts as the command returns, before any tick has shown the playing mode.
    QVERIFY(p.polling());
    QTRY_COMPARE(p.panel("pnlMode"), QStringLiteral("playing"));
    // The poll timer must stop itself once the clip has run out; nothing in the test stops it.
    QTRY_VERIFY_WITH_TIMEOUT(!p.polling(), kPlaybackEndsWithinMs);
    QCOMPARE(p.panel("pnlMode"), QStringLiteral("stopped"));
    QCOMPARE(p.panel("pnlLength"), platform::displayNumber(kShortClipFrames));
    // Compared with the control's own position rather than a fixed frame, since playback may end
    // on the last frame or past it.
    QCOMPARE(p.panel("pnlPosition"), platform::displayNumber(p.movra()->Position()));
    // The completion came after the command's own display steps, so it stays shown.
    QTRY_COMPARE(p.panel("pnlNotify"), QStringLiteral("(Successful)"));
}

void PlaybackTest::pauseHoldsAndResumePlaysOn()
{
    PlayerWindow p;
    p.chooseFile(clip(kLongClip));
    p.click("cmdOpenPlay");
    // Waits until playback has really moved, so the pause holds a position other than the start.
    QTRY_VERIFY(p.movra()->Position() > 0);
    p.click("cmdPause");
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Pause"));
    QCOMPARE(p.panel("pnlMode"), QStringLiteral("paused"));
    // Polling goes on while paused, and the position holds.
    QVERIFY(p.polling());
    // At 12.5 frames per second 250 ms is about three frames, so a clip still running would show a
    // different position on the second reading.
    QVERIFY(time_->runFor(250));
    const QString held = p.panel("pnlPosition");
    QVERIFY(time_->runFor(250));
    QCOMPARE(p.panel("pnlPosition"), held);
    QCOMPARE(p.panel("pnlMode"), QStringLiteral("paused"));

    p.click("cmdResume");
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Resume"));
    QVERIFY(p.polling());
    QTRY_COMPARE(p.panel("pnlMode"), QStringLiteral("playing"));
    QTRY_VERIFY(p.panel("pnlPosition") != held);
    // Stopped so the window goes away with no playback running.
    p.click("cmdStop");
}

void PlaybackTest::stopShowsTheModeAtOnceAndPollingEndsAtTheNextTick()
{
    PlayerWindow p;
    p.chooseFile(clip(kLongClip));
    p.click("cmdOpenPlay");
    QTRY_COMPARE(p.panel("pnlMode"), QStringLiteral("playing"));
    p.click("cmdStop");
    // The mode panel agrees with the control right after the click, without waiting for a poll
    // tick.
    QCOMPARE(p.panel("pnlMode"), p.movra()->Mode());
    QCOMPARE(p.panel("pnlMode"), QStringLiteral("stopped"));
    QTRY_VERIFY_WITH_TIMEOUT(!p.polling(), 2000);
}

void PlaybackTest::setupEffectsPausesPlaybackForGood()
{
    PlayerWindow p;
    p.chooseFile(clip(kLongClip));
    p.click("cmdOpenPlay");
    QTRY_COMPARE(p.panel("pnlMode"), QStringLiteral("playing"));
    QString modeBehindDialog;
    // Set up before the click, because the click runs the dialog's own event loop and returns only
    // once the dialog has closed.
    answerNextModal([&](QWidget* modal) {
        // Polling goes on behind the dialog and shows the pause.
        QTRY_COMPARE(p.panel("pnlMode"), QStringLiteral("paused"));
        modeBehindDialog = p.panel("pnlMode");
        modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    p.click("cmdEffects");
    QCOMPARE(modeBehindDialog, QStringLiteral("paused"));
    // The Effects dialog sent a pause to the control but left the last-command panel on the
    // command before it.
    QCOMPARE(p.movra()->Command(), int(Movra::kPause));
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Open & Play"));
    // After the dialog has closed the pause still holds: nothing resumes playback.
    QVERIFY(time_->runFor(300));
    QCOMPARE(p.movra()->Mode(), QStringLiteral("paused"));
    p.click("cmdStop");
}

void PlaybackTest::setupEffectsLeavesPausedAndStoppedMediaAlone()
{
    // Only a mode reading exactly "playing" is paused; any other sends no command at all.
    PlayerWindow p;
    p.chooseFile(clip(kLongClip));
    p.click("cmdOpenPlay");
    QTRY_COMPARE(p.movra()->Mode(), QStringLiteral("playing"));
    p.click("cmdPause");
    QCOMPARE(p.movra()->Mode(), QStringLiteral("paused"));
    for (const char* mode : {"paused", "stopped"}) {
        // The first pass uses the pause clicked above; the second pass stops first.
        if (QLatin1String(mode) == QLatin1String("stopped"))
            p.click("cmdStop");
        QCOMPARE(p.movra()->Mode(), QLatin1String(mode));
        // Notify is on, so a command sent to the control would be reported through CommandDone; a
        // count of zero then shows that none was sent.
        p.movra()->setNotify(true);
        QSignalSpy commands(p.movra(), &Movra::CommandDone);
        answerNextModal([](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
        p.click("cmdEffects");
        QCOMPARE(commands.count(), 0);
        QCOMPARE(p.movra()->Mode(), QLatin1String(mode));
    }
}

void PlaybackTest::seeksShowTheirPosition()
{
    PlayerWindow p;
    p.chooseFile(clip(kShortClip));
    p.click("cmdOpen");
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));
    // Opening alone lets polling stop by itself; the seeks below must not start it again.
    QTRY_VERIFY(!p.polling());

    // The seek target is read from the play-to box.
    setPositionBox(p, "txtPlayTo", QStringLiteral("7"));
    p.click("cmdSeekTo");
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Seek"));
    QCOMPARE(p.panel("pnlPosition"), QStringLiteral(" 7"));
    QCOMPARE(p.panel("pnlMode"), p.movra()->Mode());
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));

    p.click("cmdSeekEnd");
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Seek To End"));
    // Seek to end leaves the position at the control's length.
    QCOMPARE(p.panel("pnlPosition"), platform::displayNumber(p.movra()->Length()));

    p.click("cmdSeekStart");
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Seek To Start"));
    QCOMPARE(p.panel("pnlPosition"), QStringLiteral(" 0"));
    QVERIFY(!p.polling());
}

void PlaybackTest::cueShowsStartLengthAndMode()
{
    PlayerWindow p;
    p.chooseFile(clip(kShortClip));
    // Open and cue shows the start position and the length without starting polling.
    p.click("cmdOpenCue");
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Open & Cue"));
    QCOMPARE(p.panel("pnlPosition"), platform::displayNumber(p.movra()->StartPosition()));
    QCOMPARE(p.panel("pnlLength"), platform::displayNumber(kShortClipFrames));
    QCOMPARE(p.panel("pnlMode"), p.movra()->Mode());
    QVERIFY(!p.polling());
}

void PlaybackTest::timeFormatSwitchShowsThePanelsInTheNewUnit()
{
    PlayerWindow p;
    p.chooseFile(clip(kShortClip));
    p.click("cmdOpen");
    QTRY_VERIFY(!p.polling());
    // Switching to milliseconds shows 2000 for the 20-frame clip at once, with no poll tick.
    p.click("ckMS");
    QCOMPARE(p.panel("pnlLength"), platform::displayNumber(kShortClipMs));
    QCOMPARE(p.panel("pnlMode"), QStringLiteral("stopped"));
    QVERIFY(!p.polling());
    setPositionBox(p, "txtPlayTo", QStringLiteral("1500"));
    p.click("cmdSeekTo");
    QCOMPARE(p.panel("pnlPosition"), QStringLiteral(" 1500"));
    p.click("ckFrames");
    QCOMPARE(p.panel("pnlLength"), platform::displayNumber(kShortClipFrames));
    // Back in frames, 1500 ms at 10 frames per second is frame 15.
    QCOMPARE(p.panel("pnlPosition"), QStringLiteral(" 15"));
}

void PlaybackTest::playFromToPlaysTheRangeTyped()
{
    PlayerWindow p;
    p.chooseFile(clip(kShortClip));
    p.click("cmdOpen");
    setPositionBox(p, "txtPlayFrom", QStringLiteral("5"));
    // Exponent notation is accepted: "1e1" is 10, so frames 5 to 10 play.
    setPositionBox(p, "txtPlayTo", QStringLiteral("1e1"));
    p.click("cmdPlayFromTo");
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Play From/To"));
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));
    QVERIFY(p.polling());
    QTRY_VERIFY_WITH_TIMEOUT(!p.polling(), kPlaybackEndsWithinMs);
    QCOMPARE(p.panel("pnlPosition"), QStringLiteral(" 10"));
}

void PlaybackTest::badCommandStringShowsItsError()
{
    PlayerWindow p;
    auto* box = p.find<QLineEdit>("txtMCI");
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("frobnicate the movie"));
    // Return sends the typed string as a command.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY2(isErrorReport(p.panel("pnlErrMsg")), qPrintable(p.panel("pnlErrMsg")));
    QVERIFY(p.panel("pnlErrMsg").endsWith(QStringLiteral(" - ") + p.movra()->ErrorMessage()));
    // The typed command stays in the box after it has run.
    QCOMPARE(box->text(), QStringLiteral("frobnicate the movie"));
}

void PlaybackTest::commandStringAnswerShowsAsResult()
{
    PlayerWindow p;
    p.chooseFile(clip(kShortClip));
    p.click("cmdOpen");
    auto* box = p.find<QLineEdit>("txtMCI");
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("status mode"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));
    // The answer of a "status" string goes to the result panel.
    QCOMPARE(p.panel("pnlResult"), QStringLiteral("stopped"));
    // A command string leaves the last command and polling alone.
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Open"));
}

void PlaybackTest::playWithoutAFileShowsTheControlsError()
{
    PlayerWindow p;
    p.click("cmdPlay");
    QVERIFY2(isErrorReport(p.panel("pnlErrMsg")), qPrintable(p.panel("pnlErrMsg")));
    // Polling starts even though the command failed.
    QVERIFY(p.polling());
}

void PlaybackTest::brokenFileShowsTheErrorAndThePlayerStaysUsable()
{
    PlayerWindow p;
    p.chooseFile(clip(kShortClip));
    p.click("cmdOpenCue");
    const QString length = p.panel("pnlLength");
    const QString mode = p.panel("pnlMode");

    // Corpus files that must not open: a text file renamed as a movie, an empty file and a file
    // with a corrupt header.
    for (const char* broken : {"broken/text_renamed.mov", "broken/empty.avi", "broken/header_corrupt.avi"}) {
        p.chooseFile(clip(broken));
        // Captions are put back each time, so each failed open is checked against the same values
        // on its own.
        p.find<Panel3D>("pnlLength")->setCaption(length);
        p.find<Panel3D>("pnlMode")->setCaption(mode);
        p.click("cmdOpen");
        QVERIFY2(isErrorReport(p.panel("pnlErrMsg")), broken);
        // A failed open keeps what the panels showed and polls all the same.
        QCOMPARE(p.panel("pnlLength"), length);
        QCOMPARE(p.panel("pnlMode"), mode);
        QVERIFY(p.polling());
    }
    p.chooseFile(clip(kShortClip));
    p.click("cmdOpen");
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));
    // 20 - 3 = 17, so only the last three frames play, about 0.3 s at 10 frames per second.
    setPositionBox(p, "txtPlayFrom", QString::number(kShortClipFrames - 3));
    p.click("cmdPlayFrom");
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));
    QTRY_VERIFY_WITH_TIMEOUT(!p.polling(), kPlaybackEndsWithinMs);
    QCOMPARE(p.panel("pnlMode"), QStringLiteral("stopped"));
}

void PlaybackTest::everyPlayableClipOpensAndPlays_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("frames");
    QFile manifest(QStringLiteral(LUMORA_TESTDATA_DIR "/video/manifest.tsv"));
    QVERIFY(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    // The first line is a header.
    manifest.readLine();
    while (!manifest.atEnd()) {
        const QStringList fields = QString::fromUtf8(manifest.readLine()).trimmed().split(QLatin1Char('\t'));
        // Only rows with at least ten tab-separated fields whose tenth field reads "ok" become
        // test rows; the first field is the path and the eighth the frame count (toInt gives 0
        // where it is not a number).
        if (fields.size() >= 10 && fields[9] == QLatin1String("ok"))
            QTest::newRow(qPrintable(fields[0])) << fields[0] << fields[7].toInt();
    }
}

void PlaybackTest::everyPlayableClipOpensAndPlays()
{
    QFETCH(QString, path);
    QFETCH(int, frames);
    PlayerWindow p;
    p.chooseFile(clip(path.toUtf8().constData()));
    p.click("cmdOpenCue");
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));
    QCOMPARE(p.panel("pnlLength"), platform::displayNumber(frames));
    // Play the last few frames only, to keep the run short.
    setPositionBox(p, "txtPlayFrom", QString::number(std::max(0, frames - 5)));
    p.click("cmdPlayFrom");
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));
    QTRY_VERIFY_WITH_TIMEOUT(!p.polling(), kPlaybackEndsWithinMs);
    QCOMPARE(p.panel("pnlMode"), QStringLiteral("stopped"));
}

// Creates the application object and runs the private slots in declaration order, initTestCase
// first; each _data slot feeds the test slot of the same name.
QTEST_MAIN(PlaybackTest)
#include "PlaybackTest.moc"
