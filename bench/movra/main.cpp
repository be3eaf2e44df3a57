// movra-bench: the video control's speed on 1080p H.264 clips made at run time with the ffmpeg
// tool. Figures: opening a file of over 1 GB (time and bytes read, against FFmpeg's own open);
// decode-and-present throughput against `ffmpeg -f null` in the same run; dropped frames and CPU
// use in real-time playback; exact seeks to random frames with keyframes every 60 and 250 frames
// and with a single keyframe, against FFmpeg's accurate seek done in-process on the same file;
// stepping back and forward one frame; the longest time the window's thread is blocked while
// commands run; the A/V offset heard on a sound server (SoundSync.cpp); and playback of 4K and
// 1080p60 clips with the cores kept busy (StressPlayback.cpp). Runs without a display
// (Qt's offscreen platform). The last line is the headline ratio.
#include "Demuxer.h"
#include "MediaSource.h"
#include "Movra.h"
#include "Player.h"
#include "ReferenceSeeker.h"
#include "SoundSync.h"
#include "StallMonitor.h"
#include "StressPlayback.h"
#include "VideoDecoder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr int kClipSeconds = 5;
constexpr int kClipRate = 30;
constexpr int kKeyframeInterval = 60;
constexpr int kSeekClipFrames = 300; // 10 s at 30 fps
constexpr int kSeekSamples = 20;
constexpr int kOneKeySamples = 6; // each decodes up to the whole clip
constexpr int kStepsBack = 10;
constexpr int kPictureWaitMs = 60000;
constexpr int64_t kLargeFileBytes = 1024LL * 1024 * 1024;
constexpr int kStepStarts = 5;
constexpr int kStepsPerStart = 10;
const QSize kViewSize(960, 540); // the control's size on screen: frames are scaled into it

bool runFfmpeg(const QStringList& arguments, double* seconds = nullptr)
{
    QProcess ffmpeg;
    QElapsedTimer timer;
    timer.start();
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-nostdin", "-v", "error", "-y"} + arguments);
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", ffmpeg.readAllStandardError().constData());
        return false;
    }
    if (seconds)
        *seconds = timer.nsecsElapsed() / 1e9;
    return true;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Every frame through the control's pipeline (open with its frame index, demuxer thread, decoder
// thread with the picture conversion, frame queue) and drawn scaled to the control's size, with no
// clock holding it back.
double decodeAndPresentSeconds(const QString& path, int& frames)
{
    QElapsedTimer timer;
    timer.start();
    // Opening (probe and frame index) counts, as the ffmpeg tool's own probing does.
    movra::ProbeResult probe = movra::probeMedia(path);
    movra::FormatPtr format;
    movra::CodecPtr codec;
    if (probe.error != movra::MediaError::None || movra::openContainer(path, format) != movra::MediaError::None ||
        movra::openDecoder(format.get(), probe.info.videoStream, movra::videoDecodeThreads(), codec) !=
            movra::MediaError::None)
        return -1;
    movra::Pipeline pipeline(movra::steadyTime());
    pipeline.seekPending = true;
    pipeline.seekDts = probe.info.frames.seekDtsFor(0);
    pipeline.index = std::make_shared<const movra::FrameIndex>(probe.info.frames);
    movra::Demuxer demuxer(pipeline, format.get(), probe.info.videoStream, -1);
    movra::VideoDecoder decoder(pipeline, codec.get());
    std::thread demuxThread([&] { demuxer.run(); });
    std::thread decodeThread([&] { decoder.run(); });
    QImage screen(kViewSize, QImage::Format_RGB32);
    QPainter painter(&screen);
    frames = 0;
    for (;;) {
        movra::VideoFrame frame;
        {
            std::unique_lock lock(pipeline.mutex);
            pipeline.changed.wait(lock, [&] { return !pipeline.frames.empty(); });
            frame = std::move(pipeline.frames.front());
            pipeline.frames.pop_front();
            pipeline.changed.notify_all();
        }
        if (frame.end)
            break;
        painter.drawImage(QRect(QPoint(0, 0), kViewSize), frame.screen);
        ++frames;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    {
        std::lock_guard lock(pipeline.mutex);
        pipeline.quit = true;
    }
    pipeline.changed.notify_all();
    demuxThread.join();
    decodeThread.join();
    return seconds;
}

struct RealTimeFigures {
    int shown = 0;
    int dropped = 0;
    double cpuPercent = 0;
    bool soundOnDevice = false;
};

RealTimeFigures playInRealTime(const QString& path)
{
    RealTimeFigures figures;
    movra::Player player;
    if (player.open(path) != movra::MediaError::None)
        return figures;
    QImage screen(kViewSize, QImage::Format_RGB32);
    QObject::connect(&player, &movra::Player::frameShown, [&] {
        QPainter painter(&screen);
        painter.drawImage(QRect(QPoint(0, 0), kViewSize), player.screenImage());
        ++figures.shown;
    });
    QSignalSpy ended(&player, &movra::Player::endReached);
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds();
    figures.soundOnDevice = player.hasSoundOutput();
    player.play(player.info().durationUs);
    ended.wait(kClipSeconds * 4000);
    figures.cpuPercent = 100.0 * (cpuSeconds() - cpuBefore) / (timer.nsecsElapsed() / 1e9);
    figures.dropped = player.droppedFrames();
    return figures;
}

int64_t bytesReadByProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct OpenFigures {
    double ms = 0;
    int64_t bytes = 0;
    int frames = 0;
};

// Opening through the control's engine: container, frame index, decoders, first picture.
OpenFigures openWithControl(const QString& path)
{
    OpenFigures figures;
    const int64_t before = bytesReadByProcess();
    QElapsedTimer timer;
    timer.start();
    movra::Player player;
    if (player.open(path) != movra::MediaError::None)
        return figures;
    figures.ms = timer.nsecsElapsed() / 1e6;
    figures.bytes = bytesReadByProcess() - before;
    figures.frames = player.info().frames.count();
    return figures;
}

// FFmpeg's own open: the container and its stream information, nothing decoded for showing.
OpenFigures openWithFfmpeg(const QString& path)
{
    OpenFigures figures;
    const int64_t before = bytesReadByProcess();
    QElapsedTimer timer;
    timer.start();
    movra::FormatPtr format;
    if (movra::openContainer(path, format) != movra::MediaError::None)
        return figures;
    figures.ms = timer.nsecsElapsed() / 1e6;
    figures.bytes = bytesReadByProcess() - before;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    figures.frames = stream >= 0 ? int(format->streams[stream]->nb_frames) : 0;
    return figures;
}

void reportOpen(const char* kind, const QString& path)
{
    const double sizeBytes = double(QFileInfo(path).size());
    // Once beforehand, so that both sides find the headers in the page cache and FFmpeg set up.
    openWithFfmpeg(path);
    const OpenFigures ours = openWithControl(path);
    const OpenFigures peer = openWithFfmpeg(path);
    std::printf("open %s of %.2f GB, %d frames: %.1f ms, %.3f MB read (%.3f%% of the file); FFmpeg's open with "
                "stream info: %.1f ms, %.3f MB; ratio time %.2f, bytes %.2f\n",
                kind, sizeBytes / 1e9, ours.frames, ours.ms, ours.bytes / 1e6, 100.0 * ours.bytes / sizeBytes, peer.ms,
                peer.bytes / 1e6, ours.ms / std::max(peer.ms, 1e-3),
                double(ours.bytes) / std::max<int64_t>(peer.bytes, 1));
}

// A seek as the window sees it: from the command until its picture is there.
double controlSeekMs(movra::Player& player, int frame)
{
    QElapsedTimer timer;
    timer.start();
    player.seek(player.info().frames.timeUs(frame));
    player.waitForPicture(kPictureWaitMs);
    return timer.nsecsElapsed() / 1e6;
}

struct SeekFigures {
    double medianMs = 0;
    double worstMs = 0;
    double referenceMedianMs = 0;
    int wrongPictures = 0; // pictures that differ from FFmpeg's at the same frame
};

SeekFigures seekAgainstFfmpeg(const QString& path, const std::vector<int>& frames)
{
    SeekFigures figures;
    movra::Player player;
    ReferenceSeeker reference(path);
    if (player.open(path) != movra::MediaError::None || !reference.isOpen())
        return figures;
    std::vector<double> ours, theirs;
    for (int frame : frames) {
        // Each seek starts from another group, so neither side finds its decoder already there.
        controlSeekMs(player, 0);
        reference.seek(0);
        ours.push_back(controlSeekMs(player, frame));
        QElapsedTimer timer;
        timer.start();
        const QImage expected = reference.seek(player.info().frames.timeUs(frame));
        theirs.push_back(timer.nsecsElapsed() / 1e6);
        if (player.currentFrame() != frame || expected.size() != player.currentImage().size() ||
            expected != player.currentImage())
            ++figures.wrongPictures;
    }
    figures.medianMs = median(ours);
    figures.worstMs = *std::max_element(ours.begin(), ours.end());
    figures.referenceMedianMs = median(theirs);
    return figures;
}

std::vector<int> randomFrames(int count, int frameCount, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<int> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(int(random.bounded(frameCount)));
    return frames;
}

double reportSeeks(const char* kind, const QString& path, const std::vector<int>& frames)
{
    const SeekFigures f = seekAgainstFfmpeg(path, frames);
    const double ratio = f.medianMs / std::max(f.referenceMedianMs, 1e-3);
    std::printf("exact seek, %s, %zu random frames: median %.1f ms, worst %.1f ms; FFmpeg's accurate seek: median "
                "%.1f ms; ratio %.2f; pictures unlike FFmpeg's: %d\n",
                kind, frames.size(), f.medianMs, f.worstMs, f.referenceMedianMs, ratio, f.wrongPictures);
    return ratio;
}

// Stepping back one frame at a time from deep in a long group.
void reportStepsBack(const QString& path, int fromFrame)
{
    movra::Player player;
    if (player.open(path) != movra::MediaError::None)
        return;
    controlSeekMs(player, fromFrame);
    std::vector<double> times;
    int wrong = 0;
    for (int step = 1; step <= kStepsBack; ++step) {
        times.push_back(controlSeekMs(player, fromFrame - step));
        wrong += player.currentFrame() != fromFrame - step;
    }
    const double first = times.front();
    const std::vector<double> rest(times.begin() + 1, times.end());
    std::printf("step back %d times from frame %d (keyframe every 250): first %.1f ms, then median %.1f ms, worst "
                "%.1f ms; wrong frames: %d\n",
                kStepsBack, fromFrame, first, median(rest), *std::max_element(rest.begin(), rest.end()), wrong);
}

// The single-keyframe clip's last frame: the longest decode there is, and it must land exactly.
void reportLastFrameOfOneKeyframe(const QString& path)
{
    movra::Player player;
    ReferenceSeeker reference(path);
    if (player.open(path) != movra::MediaError::None || !reference.isOpen())
        return;
    const int last = player.info().frames.count() - 1;
    const double ms = controlSeekMs(player, last);
    const bool exact =
        player.currentFrame() == last && player.currentImage() == reference.seek(player.info().frames.timeUs(last));
    std::printf("single keyframe, seek to the last frame (%d): %.1f ms, %s\n", last, ms,
                exact ? "lands exactly (same picture as FFmpeg)" : "WRONG PICTURE");
}

// Commands through the control as the window gives them, with the event loop turning between
// them: the longest a command call takes, and the longest the loop stands still meanwhile.
void reportWindowStalls(const QString& oneKeyframeClip, const QString& largeFile)
{
    Movra movra;
    movra.resize(kViewSize);
    movra.show();
    StallMonitor monitor;
    double longestCommandMs = 0;
    QString longestCommand;
    auto command = [&](const QString& name, auto&& run) {
        QElapsedTimer timer;
        timer.start();
        run();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (ms > longestCommandMs) {
            longestCommandMs = ms;
            longestCommand = name;
        }
        QTest::qWait(30);
    };
    // Lets the loop turn until the last seek's picture is shown.
    auto waitForPicture = [&] {
        QElapsedTimer timer;
        timer.start();
        while (!movra.waitForPicture(0) && timer.elapsed() < kPictureWaitMs)
            QTest::qWait(5);
    };
    command("open 1080p single keyframe", [&] {
        movra.setFileName(oneKeyframeClip);
        movra.setCommand(Movra::kOpen);
    });
    command("seek to the last frame", [&] {
        movra.setTo(movra.Length() - 1);
        movra.setCommand(Movra::kSeekTo);
    });
    command("seek to the middle (supersedes)", [&] {
        movra.setTo(movra.Length() / 2);
        movra.setCommand(Movra::kSeekTo);
    });
    waitForPicture();
    for (int step = 1; step <= kStepsBack; ++step)
        command("step back", [&] {
            movra.setTo(movra.Length() / 2 - step);
            movra.setCommand(Movra::kSeekTo);
        });
    command("play", [&] { movra.setCommand(Movra::kPlay); });
    QTest::qWait(500);
    command("pause", [&] { movra.setCommand(Movra::kPause); });
    command("seek end", [&] { movra.setCommand(Movra::kSeekEnd); });
    waitForPicture();
    command("close", [&] { movra.setCommand(Movra::kClose); });
    command("open a file of over 1 GB", [&] {
        movra.setFileName(largeFile);
        movra.setCommand(Movra::kOpen);
    });
    command("seek in it", [&] {
        movra.setTo(movra.Length() * 2 / 3);
        movra.setCommand(Movra::kSeekTo);
    });
    waitForPicture();
    command("close", [&] { movra.setCommand(Movra::kClose); });
    std::printf("window thread: longest command %.1f ms (%s); longest event-loop stall %.1f ms\n", longestCommandMs,
                qPrintable(longestCommand), monitor.longestMs());
}

bool makeClip(const QString& path, int keyframeInterval, int frames)
{
    const QString keyframes = keyframeInterval > 0 ? QString::number(keyframeInterval) : QStringLiteral("infinite");
    return runFfmpeg({"-f", "lavfi", "-i",
                      QStringLiteral("testsrc2=size=1920x1080:rate=%1,trim=end_frame=%2").arg(kClipRate).arg(frames),
                      "-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p", "-x264-params",
                      "keyint=" + keyframes + ":scenecut=0", path});
}

// A file of over 1 GB made quickly: 20 s of high-rate 1080p, joined to itself without re-encoding.
bool makeLargeFile(const QString& folder, const QString& path)
{
    const QString part = folder + "/part." + QFileInfo(path).suffix();
    if (!runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=20").arg(kClipRate),
                    "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "12M", "-pix_fmt", "yuv420p", "-g",
                    QString::number(kKeyframeInterval), part}))
        return false;
    const int copies = int(kLargeFileBytes / std::max<qint64>(QFileInfo(part).size(), 1)) + 1;
    QFile list(folder + "/parts.txt");
    if (!list.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < copies; ++i)
        list.write("file '" + QFile::encodeName(part) + "'\n");
    list.close();
    const bool made = runFfmpeg({"-f", "concat", "-safe", "0", "-i", list.fileName(), "-c", "copy", path});
    QFile::remove(part);
    return made;
}

// Stepping one frame on, as a frame-by-frame button does: from a few random frames, ten steps each.
double stepForwardMedianMs(const QString& path)
{
    movra::Player player;
    if (player.open(path) != movra::MediaError::None)
        return -1;
    const movra::FrameIndex& frames = player.info().frames;
    std::vector<double> times;
    QRandomGenerator random(20240602);
    for (int start = 0; start < kStepStarts; ++start) {
        int frame = int(random.bounded(std::max(frames.count() - kStepsPerStart, 1)));
        controlSeekMs(player, frame);
        for (int step = 0; step < kStepsPerStart; ++step) {
            ++frame;
            times.push_back(controlSeekMs(player, frame));
            if (player.currentFrame() != frame)
                std::fprintf(stderr, "step to %d gave %d\n", frame, player.currentFrame());
        }
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    // The bench needs no screen: without a display it draws offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString clip = folder.filePath("bench-1080p.mov");
    const QString seconds = QString::number(kClipSeconds);
    std::printf("making a %d s 1080p H.264 clip with the ffmpeg tool...\n", kClipSeconds);
    std::fflush(stdout);
    if (!runFfmpeg(
            {"-f",       "lavfi",
             "-i",       QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=%2").arg(kClipRate).arg(seconds),
             "-f",       "lavfi",
             "-i",       "sine=frequency=440:beep_factor=2:sample_rate=48000:duration=" + seconds,
             "-c:v",     "libx264",
             "-preset",  "veryfast",
             "-crf",     "23",
             "-pix_fmt", "yuv420p",
             "-g",       QString::number(kKeyframeInterval),
             "-c:a",     "aac",
             clip}))
        return 1;

    // The reference: the ffmpeg tool decoding the same file with its default (automatic) threads.
    double referenceSeconds = 0;
    if (!runFfmpeg({"-i", clip, "-map", "0:v:0", "-f", "null", "-"}, &referenceSeconds))
        return 1;
    int frames = 0;
    const double controlSeconds = decodeAndPresentSeconds(clip, frames);
    std::printf("decode and present: %d frames in %.3f s (%.0f fps); ffmpeg -f null: %.3f s (process start included)\n",
                frames, controlSeconds, frames / controlSeconds, referenceSeconds);

    const RealTimeFigures realTime = playInRealTime(clip);
    std::printf("real-time playback: %d frames shown, %d dropped, CPU %.0f%% of one core (%s)\n", realTime.shown,
                realTime.dropped, realTime.cpuPercent,
                realTime.soundOnDevice ? "sound on the audio device" : "silent clock, no audio device");

    std::printf("step one frame forward (%d runs of %d steps): median %.1f ms\n", kStepStarts, kStepsPerStart,
                stepForwardMedianMs(clip));

    reportSoundSync();
    reportStressPlayback(QCoreApplication::applicationDirPath() + QStringLiteral("/../stress-clips"));

    std::printf("decode-and-present time / ffmpeg -f null time: %.2f\n", controlSeconds / referenceSeconds);

    std::printf("making 1080p clips of %d frames with keyframes every 60 and 250 frames and with one keyframe, and "
                "a file of over 1 GB...\n",
                kSeekClipFrames);
    std::fflush(stdout);
    const QString gop60 = folder.filePath("gop60.mov"), gop250 = folder.filePath("gop250.mov");
    const QString oneKey = folder.filePath("onekey.mov");
    const QString largeMov = folder.filePath("large.mov"), largeAvi = folder.filePath("large.avi");
    if (!makeClip(gop60, 60, kSeekClipFrames) || !makeClip(gop250, 250, kSeekClipFrames) ||
        !makeClip(oneKey, 0, kSeekClipFrames) || !makeLargeFile(folder.path(), largeMov))
        return 1;
    reportOpen("MOV", largeMov);
    // The same packets in AVI: its idx1 index instead of QuickTime's sample tables.
    if (!runFfmpeg({"-i", largeMov, "-c", "copy", largeAvi}))
        return 1;
    reportOpen("AVI", largeAvi);
    QFile::remove(largeAvi);

    reportWindowStalls(oneKey, largeMov);
    QFile::remove(largeMov);

    reportStepsBack(gop250, 240);
    reportLastFrameOfOneKeyframe(oneKey);
    reportSeeks("single keyframe", oneKey, randomFrames(kOneKeySamples, kSeekClipFrames, 20240603));
    const double ratio60 =
        reportSeeks("keyframe every 60", gop60, randomFrames(kSeekSamples, kSeekClipFrames, 20240601));
    const double ratio250 =
        reportSeeks("keyframe every 250", gop250, randomFrames(kSeekSamples, kSeekClipFrames, 20240602));
    std::printf("exact seek median / FFmpeg's accurate seek: keyframe every 60: %.2f, every 250: %.2f\n", ratio60,
                ratio250);
    return 0;
}
