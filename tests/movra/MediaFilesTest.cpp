// Every clip of the shared video corpus through the playback engine: the playable ones open with
// the manifest's frame count and duration and seek to exactly the frame asked for; the damaged
// ones give an error or play what they can, never crash or hang.
#include "Player.h"
#include "VideoCorpus.h"

#include "SimulatedPlayback.h"
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using movra::MediaError;
using movra::Player;

namespace {
// A seek returns at once; its picture follows.
bool seekAndWait(Player& player, int64_t timeUs)
{
    return player.seek(timeUs) == MediaError::None && player.waitForPicture(10000);
}
} // namespace

class MediaFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playableClipOpensWithManifestFacts_data() { clipsWhere("ok"); }
    void playableClipOpensWithManifestFacts();
    void seekShowsExactlyTheFrameAsked_data() { clipsWhere("ok"); }
    void seekShowsExactlyTheFrameAsked();
    void forwardStepsLandExactly_data() { clipsWhere("ok"); }
    void forwardStepsLandExactly();
    void palettisedPicturesShowFfmpegsColours_data();
    void palettisedPicturesShowFfmpegsColours();
    void openGroupSeeksAreExact_data();
    void openGroupSeeksAreExact();
    void openGroupSeeksInOnePlayerAreExact();
    void openGroupSeeksWithoutIndexAreExact();
    void newerSeekSupersedesOneStillDecoding();
    void steppingBackWithinTheGroupNeedsNoDecoding();
    void refusedClipGivesError_data() { clipsWhere("fail"); }
    void refusedClipGivesError();
    void damagedClipOpensOrFailsCleanly_data() { clipsWhere("either"); }
    void damagedClipOpensOrFailsCleanly();
    void garbageMidStreamPlaysThrough_data();
    void garbageMidStreamPlaysThrough();

private:
    void clipsWhere(const QString& expect);
    SimulatedTime* time_ = nullptr;
};

void MediaFilesTest::initTestCase()
{
    time_ = &useSimulatedPlayback();
    QVERIFY2(!readVideoCorpus().isEmpty(), "video manifest not found");
}

void MediaFilesTest::clipsWhere(const QString& expect)
{
    QTest::addColumn<CorpusClip>("clip");
    for (const CorpusClip& clip : readVideoCorpus())
        if (clip.expect == expect)
            QTest::newRow(qPrintable(clip.name)) << clip;
}

void MediaFilesTest::playableClipOpensWithManifestFacts()
{
    QFETCH(CorpusClip, clip);
    Player player;
    QCOMPARE(player.open(clip.path), MediaError::None);
    QCOMPARE(player.info().frames.count(), clip.frames);
    QVERIFY2(std::abs(player.info().durationUs / 1000 - clip.durationMs) <= 1,
             qPrintable(QString::number(player.info().durationUs)));
    QVERIFY(player.waitForPicture(10000));
    QCOMPARE(readBarcode(player.currentImage()), 0);
}

void MediaFilesTest::seekShowsExactlyTheFrameAsked()
{
    QFETCH(CorpusClip, clip);
    Player player;
    QCOMPARE(player.open(clip.path), MediaError::None);
    const int last = clip.frames - 1;
    // Forwards, backwards across keyframes, the ends, and a frame right after another.
    for (int frame : {last / 2, 1, last, last * 3 / 4 + 1, last / 4, last / 4 + 1, 0}) {
        QVERIFY(seekAndWait(player, player.info().frames.timeUs(frame)));
        QCOMPARE(player.currentFrame(), frame);
        QCOMPARE(readBarcode(player.currentImage()), frame);
    }
    for (int frame : {last / 3, last - 1}) {
        QVERIFY(seekAndWait(player, player.info().frames.timeUs(frame)));
        const double difference = meanDifference(player.currentImage(), referenceFrame(clip.path, frame));
        QVERIFY2(difference < 3.0, qPrintable(QStringLiteral("frame %1 differs by %2").arg(frame).arg(difference)));
    }
}

void MediaFilesTest::forwardStepsLandExactly()
{
    // Short steps forward go on decoding from where the decoder stands instead of starting again at the
    // keyframe; each must still show exactly the frame asked for.
    QFETCH(CorpusClip, clip);
    Player player;
    QCOMPARE(player.open(clip.path), MediaError::None);
    const int last = clip.frames - 1;
    int frame = last / 5;
    for (int step : {0, 1, 1, 2, 5, 13}) {
        frame = std::min(frame + step, last);
        QVERIFY(seekAndWait(player, player.info().frames.timeUs(frame)));
        QCOMPARE(player.currentFrame(), frame);
        QCOMPARE(readBarcode(player.currentImage()), frame);
    }
}

void MediaFilesTest::palettisedPicturesShowFfmpegsColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("avi palette changes") << "avi_pal8_palette_change.avi";
    QTest::newRow("avi header palette") << "avi_pal8_header_palette.avi";
    QTest::newRow("mov sample description palette") << "mov_rawpal8.mov";
}

// The colours, not only the frame number: a lost palette leaves the pictures black, whose barcode
// reads 0 and so passes for frame 0.
void MediaFilesTest::palettisedPicturesShowFfmpegsColours()
{
    QFETCH(QString, name);
    const QString path = QStringLiteral(LUMORA_TESTDATA_DIR "/video/") + name;
    Player player;
    QCOMPARE(player.open(path), MediaError::None);
    QVERIFY(player.waitForPicture(10000));
    const int last = player.info().frames.count() - 1;
    // The picture shown at open, then forwards, back to the start (a new read from the first
    // packet), a frame right after it and the end.
    for (int frame : {0, 5, last / 2, 0, 1, last}) {
        if (frame != 0 || player.currentFrame() != 0)
            QVERIFY(seekAndWait(player, player.info().frames.timeUs(frame)));
        QCOMPARE(player.currentFrame(), frame);
        const double difference = meanDifference(player.currentImage(), referenceFrame(path, frame));
        QVERIFY2(difference < 0.5, qPrintable(QStringLiteral("frame %1 differs by %2").arg(frame).arg(difference)));
    }
}

const QString kOpenGroupsClip = QStringLiteral(LUMORA_TESTDATA_DIR "/video/avi_mpeg4_bframes_groups.avi");

// Its keyframes show as frames 0, 30, 60 and 90, each after the two B-frames that follow it in the
// file: frames in every group, around each keyframe, and the last.
const int kOpenGroupFrames[] = {1, 15, 27, 28, 29, 30, 31, 32, 45, 57, 58, 59, 60, 61, 62, 75, 88, 89, 90, 91, 92, 99};

void MediaFilesTest::openGroupSeeksAreExact_data()
{
    QTest::addColumn<int>("frame");
    for (int frame : kOpenGroupFrames)
        QTest::addRow("frame %d", frame) << frame;
}

// Each seek in a player of its own, as each run of the console tool is.
void MediaFilesTest::openGroupSeeksAreExact()
{
    QFETCH(int, frame);
    Player player;
    QCOMPARE(player.open(kOpenGroupsClip), MediaError::None);
    QVERIFY(seekAndWait(player, player.info().frames.timeUs(frame)));
    QCOMPARE(player.currentFrame(), frame);
    QCOMPARE(readBarcode(player.currentImage()), frame);
}

// Cut short, the file loses its index and is read for its frames: the keyframes' leading B-frames
// are counted from the packets then.
void MediaFilesTest::openGroupSeeksWithoutIndexAreExact()
{
    QFile source(kOpenGroupsClip);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QTemporaryDir folder;
    QFile cut(folder.filePath("cut.avi"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(source.readAll().first(source.size() * 4 / 5));
    cut.close();
    Player player;
    QCOMPARE(player.open(cut.fileName()), MediaError::None);
    if (player.isIndexing())
        QVERIFY(QSignalSpy(&player, &Player::indexCompleted).wait(10000));
    QVERIFY(player.info().frames.count() > 62);
    for (int frame : {28, 29, 30, 31, 58, 59, 60, 61, 45}) {
        QVERIFY(seekAndWait(player, player.info().frames.timeUs(frame)));
        QCOMPARE(readBarcode(player.currentImage()), frame);
    }
}

void MediaFilesTest::openGroupSeeksInOnePlayerAreExact()
{
    Player player;
    QCOMPARE(player.open(kOpenGroupsClip), MediaError::None);
    for (int frame : kOpenGroupFrames) {
        QVERIFY(seekAndWait(player, player.info().frames.timeUs(frame)));
        QCOMPARE(readBarcode(player.currentImage()), frame);
    }
}

// One keyframe for 100 frames of 1080p: seeks far into it take a while to decode.
const QString kOneKeyframeClip = QStringLiteral(LUMORA_TESTDATA_DIR "/video/mov_h264_1080p_onekey.mov");

void MediaFilesTest::newerSeekSupersedesOneStillDecoding()
{
    Player player;
    QCOMPARE(player.open(kOneKeyframeClip), MediaError::None);
    QSignalSpy shown(&player, &Player::frameShown);
    QCOMPARE(player.seek(player.info().frames.timeUs(99)), MediaError::None);
    QVERIFY(player.picturePending());
    QCOMPARE(player.seek(player.info().frames.timeUs(50)), MediaError::None);
    QVERIFY(player.waitForPicture(20000));
    QCOMPARE(readBarcode(player.currentImage()), 50);
    // The first seek's picture never shows.
    QVERIFY(time_->runFor(200));
    QCOMPARE(readBarcode(player.currentImage()), 50);
    QCOMPARE(shown.count(), 1);
}

void MediaFilesTest::steppingBackWithinTheGroupNeedsNoDecoding()
{
    Player player;
    QCOMPARE(player.open(kOneKeyframeClip), MediaError::None);
    QVERIFY(seekAndWait(player, player.info().frames.timeUs(80)));
    // The first step back decodes the group again and keeps the frames before its target.
    QVERIFY(seekAndWait(player, player.info().frames.timeUs(79)));
    QCOMPARE(readBarcode(player.currentImage()), 79);
    const int decoded = player.picturesDecoded();
    for (int frame = 78; frame >= 60; --frame) {
        QVERIFY(seekAndWait(player, player.info().frames.timeUs(frame)));
        QCOMPARE(player.picturesDecoded(), decoded);
        QCOMPARE(player.currentFrame(), frame);
        QCOMPARE(readBarcode(player.currentImage()), frame);
    }
    // Playing on from a picture out of the cache starts the decoder there.
    QSignalSpy ended(&player, &Player::endReached);
    player.play(player.info().frames.timeUs(74));
    QVERIFY(ended.wait(10000));
    QVERIFY(player.waitForPicture(10000)); // a late decoder catches up with a seek to the end
    QCOMPARE(readBarcode(player.currentImage()), 74);
}

void MediaFilesTest::refusedClipGivesError()
{
    QFETCH(CorpusClip, clip);
    Player player;
    const MediaError error = player.open(clip.path);
    QVERIFY(error != MediaError::None);
    QVERIFY(!movra::errorMessage(error).isEmpty());
    QVERIFY(!player.isOpen());
    QVERIFY(player.currentImage().isNull());
}

void MediaFilesTest::damagedClipOpensOrFailsCleanly()
{
    QFETCH(CorpusClip, clip);
    Player player;
    if (player.open(clip.path) != MediaError::None) {
        QVERIFY(!player.isOpen());
        return;
    }
    // A file without a usable index is read for its frames beside the caller; then the count is
    // what FFmpeg's decoder presents.
    if (player.isIndexing())
        QVERIFY(QSignalSpy(&player, &Player::indexCompleted).wait(10000));
    QVERIFY(!player.isIndexing());
    if (clip.frames > 0)
        QCOMPARE(player.info().frames.count(), clip.frames);
    // What opens plays to its end: seek near the end and let the rest run on the silent clock.
    const int count = player.info().frames.count();
    QVERIFY(count > 0);
    QVERIFY(seekAndWait(player, player.info().frames.timeUs(std::max(0, count - 5))));
    QSignalSpy ended(&player, &Player::endReached);
    player.play(player.info().durationUs);
    QVERIFY(ended.wait(5000));
    QVERIFY(!player.isPlaying());
    QVERIFY(!player.currentImage().isNull());
}

void MediaFilesTest::garbageMidStreamPlaysThrough_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("h264") << "mov_h264_29.97fps.mov";
    QTest::newRow("mjpeg") << "avi_mjpeg_pcm16.avi";
    QTest::newRow("mpeg4") << "avi_mpeg4_mp3.avi";
}

// Decode errors in the middle of a file: what can be decoded plays, seeks still answer, and the
// end is reached.
void MediaFilesTest::garbageMidStreamPlaysThrough()
{
    QFETCH(QString, name);
    QFile source(QStringLiteral(LUMORA_TESTDATA_DIR "/video/") + name);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    QRandomGenerator random(7);
    for (qsizetype i = bytes.size() * 2 / 5; i < bytes.size() * 3 / 5; i += 97)
        bytes[i] = char(random.bounded(256));
    QTemporaryDir folder;
    QFile damaged(folder.filePath(name));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();

    Player player;
    if (player.open(damaged.fileName()) != MediaError::None)
        return; // refusing it outright is fine too
    const int count = player.info().frames.count();
    for (int frame = 0; frame < count; frame += 7)
        player.seek(player.info().frames.timeUs(frame));
    player.seek(player.info().durationUs * 2 / 5);
    player.setSpeed(2000);
    QSignalSpy ended(&player, &Player::endReached);
    player.play(player.info().durationUs);
    QVERIFY(ended.wait(10000));
    QVERIFY(!player.isPlaying());
}

QTEST_GUILESS_MAIN(MediaFilesTest)
#include "MediaFilesTest.moc"
