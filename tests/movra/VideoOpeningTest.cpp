// The video control's opening path against hostile files: the crafted ones of
// tests/data/video/hostile (each named for its fault) and what the fuzzer kept
// (fuzz/corpus/movra_video_open) open within bounds, or fail with a clear error.
#include "FrameIndex.h"
#include "MediaSource.h"
#include "OpenVideoCheck.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <memory>

using movra::MediaError;

Q_DECLARE_METATYPE(MediaError)

namespace {
const QString kHostile = QStringLiteral(LUMORA_TESTDATA_DIR "/video/hostile/");
const QString kCorpus = QStringLiteral(LUMORA_SOURCE_DIR "/fuzz/corpus/movra_video_open/");
// Stands for "opens, or fails with any clear error" in the table.
constexpr auto kEither = MediaError(-1);

// Opens as the fuzz target does, from a buffer of exactly the file's size (a QByteArray ends in a
// zero byte that would hide reads past the end).
VideoOpenCheck openExactly(const QString& path)
{
    QFile file(path);
    const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const auto exact = std::make_unique_for_overwrite<char[]>(std::max<qsizetype>(contents.size(), 1));
    std::copy(contents.begin(), contents.end(), exact.get());
    return openVideoBytes(QByteArrayView(exact.get(), contents.size()));
}
} // namespace

class VideoOpeningTest : public QObject {
    Q_OBJECT
private slots:
    void hostileFileOpensOrFailsClearly_data();
    void hostileFileOpensOrFailsClearly();
    void keptFuzzInputsOpenOrFailClearly();
    void clipFromMemoryOpensAsFromItsFile();
    void extremeStampsKeepTheIndexDefined();
};

void VideoOpeningTest::hostileFileOpensOrFailsClearly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<MediaError>("expected");
    const auto row = [](const char* name, MediaError expected) { QTest::newRow(name) << QString(name) << expected; };
    row("mov_stsz_40M_samples.mov", MediaError::IndexTooLarge);
    row("mov_elst_40_entries.mov", MediaError::IndexTooLarge);
    row("mov_picture_16000x16000.mov", MediaError::PictureTooLarge);
    row("avi_rle_16000x16000.avi", MediaError::PictureTooLarge);
    for (const char* name : {"mov_elst_negative_huge.mov", "mov_zero_timescale.mov", "mov_zero_durations.mov",
                             "mov_atom_size_0.mov", "mov_atom_size_1_huge.mov", "mov_atom_size_huge.mov",
                             "avi_idx1_past_end.avi", "avi_idx1_same_chunk.avi", "avi_idx1_points_at_index.avi",
                             "avi_odml_superindex_loop.avi", "avi_zero_rate.avi", "avi_header_40M_frames.avi"})
        row(name, kEither);
}

void VideoOpeningTest::hostileFileOpensOrFailsClearly()
{
    QFETCH(QString, name);
    QFETCH(MediaError, expected);
    const QString path = kHostile + name;
    QVERIFY(QFile::exists(path));
    // From the file, as the control opens it; and from memory with a first decode and a seek.
    const movra::ProbeResult probed = movra::probeMedia(path);
    const VideoOpenCheck check = openExactly(path);
    QCOMPARE(check.error, probed.error);
    if (expected != kEither)
        QCOMPARE(probed.error, expected);
    if (probed.error == MediaError::None) {
        QVERIFY(probed.info.frames.count() > 0);
        QVERIFY(probed.info.durationUs > 0);
    } else {
        QVERIFY(!movra::errorMessage(probed.error).isEmpty());
    }
}

void VideoOpeningTest::keptFuzzInputsOpenOrFailClearly()
{
    const QStringList files = QDir(kCorpus).entryList(QDir::Files);
    for (const QString& name : files) {
        const VideoOpenCheck check = openExactly(kCorpus + name);
        QVERIFY2(check.error == MediaError::None ? check.frames > 0 : !movra::errorMessage(check.error).isEmpty(),
                 qPrintable(name));
    }
}

// What the fuzz target exercises is the control's own path: a clip read from memory gives the
// same index as from its file, and its pictures decode.
void VideoOpeningTest::clipFromMemoryOpensAsFromItsFile()
{
    const QString path = QStringLiteral(LUMORA_TESTDATA_DIR "/video/mov_h264_editlist.mov");
    const movra::ProbeResult probed = movra::probeMedia(path);
    QCOMPARE(probed.error, MediaError::None);
    const VideoOpenCheck check = openExactly(path);
    QCOMPARE(check.error, MediaError::None);
    QCOMPARE(check.frames, probed.info.frames.count());
    QCOMPARE(check.pictures, 2);
}

// Stamps at the ends of the 64-bit range, as a hostile file may give them: every answer of the
// index stays defined (the sanitizer build checks for overflow).
void VideoOpeningTest::extremeStampsKeepTheIndexDefined()
{
    for (bool stamps : {true, false}) {
        const movra::FrameIndex index({{INT64_MAX, INT64_MIN, true}, {INT64_MIN, INT64_MAX, true}, {0, 0, false}},
                                      1, 1000, stamps);
        QCOMPARE(index.count(), 3);
        for (int frame = 0; frame < 3; ++frame) {
            const int64_t time = index.timeUs(frame);
            QCOMPARE(index.frameAt(time), std::clamp(index.frameAt(time), 0, 2));
            QCOMPARE(index.frameForPts(INT64_MAX), 2);
            index.seekPointFor(frame);
        }
    }
}

QTEST_GUILESS_MAIN(VideoOpeningTest)
#include "VideoOpeningTest.moc"
