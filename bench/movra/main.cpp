// movra-bench: the video control's speed on a 1080p H.264 clip made at run time with the ffmpeg
// tool. Figures: decode-and-present throughput against `ffmpeg -f null` in the same run, dropped
// frames and CPU use in real-time playback, seek-to-frame latency over 50 random frames and for
// single frame steps, and the A/V offset on a clip with a flash and a beep. The last line is the
// headline ratio.
#include "AudioOutput.h"
#include "Demuxer.h"
#include "Movra.h"
#include "MediaSource.h"
#include "Player.h"
#include "VideoDecoder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr int kClipSeconds = 5;
constexpr int kClipRate = 30;
constexpr int kSeekSamples = 50;
constexpr int kKeyframeInterval = 60;
constexpr int kStepStarts = 5;
constexpr int kStepsPerStart = 10;
const QSize kViewSize(960, 540);   // the control's size on screen: frames are scaled into it

bool runFfmpeg(const QStringList& arguments, double* seconds = nullptr) {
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

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Every frame through the control's pipeline (open with its frame index, demuxer thread, decoder
// thread with the picture conversion, frame queue) and drawn scaled to the control's size, with no
// clock holding it back.
double decodeAndPresentSeconds(const QString& path, int& frames) {
    QElapsedTimer timer;
    timer.start();
    // Opening (probe and frame index) counts, as the ffmpeg tool's own probing does.
    movra::ProbeResult probe = movra::probeMedia(path);
    movra::FormatPtr format;
    movra::CodecPtr codec;
    if (probe.error != movra::MediaError::None || movra::openContainer(path, format) != movra::MediaError::None ||
        movra::openDecoder(format.get(), probe.info.videoStream, movra::videoDecodeThreads(), codec) != movra::MediaError::None)
        return -1;
    movra::Pipeline pipeline;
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
        painter.drawImage(QRect(QPoint(0, 0), kViewSize), frame.image);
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
};

RealTimeFigures playInRealTime(const QString& path) {
    RealTimeFigures figures;
    movra::Player player;
    if (player.open(path) != movra::MediaError::None)
        return figures;
    QImage screen(kViewSize, QImage::Format_RGB32);
    QObject::connect(&player, &movra::Player::frameShown, [&] {
        QPainter painter(&screen);
        painter.drawImage(QRect(QPoint(0, 0), kViewSize), player.currentImage());
        ++figures.shown;
    });
    QSignalSpy ended(&player, &movra::Player::endReached);
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds();
    player.play(player.info().durationUs);
    ended.wait(kClipSeconds * 4000);
    figures.cpuPercent = 100.0 * (cpuSeconds() - cpuBefore) / (timer.nsecsElapsed() / 1e9);
    figures.dropped = player.droppedFrames();
    return figures;
}

void seekLatency(const QString& path, double& medianMs, double& worstMs) {
    Movra movra;
    movra.resize(kViewSize);
    movra.setFileName(path);
    movra.setCommand(Movra::kOpen);
    std::vector<double> times;
    QRandomGenerator random(20240601);
    for (int i = 0; i < kSeekSamples; ++i) {
        movra.setTo(int(random.bounded(movra.Length())));
        QElapsedTimer timer;
        timer.start();
        movra.setCommand(Movra::kSeekTo);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (movra.ErrorCode() != 0 || movra.Position() != movra.To())
            std::fprintf(stderr, "seek to %d gave %d (error %d)\n", movra.To(), movra.Position(), movra.ErrorCode());
    }
    std::sort(times.begin(), times.end());
    medianMs = times[times.size() / 2];
    worstMs = times.back();
}

// Stepping one frame on, as a frame-by-frame button does: from a few random frames, ten steps each.
double stepForwardMedianMs(const QString& path) {
    movra::Player player;
    if (player.open(path) != movra::MediaError::None)
        return -1;
    const movra::FrameIndex& frames = player.info().frames;
    std::vector<double> times;
    QRandomGenerator random(20240602);
    for (int start = 0; start < kStepStarts; ++start) {
        int frame = int(random.bounded(std::max(frames.count() - kStepsPerStart, 1)));
        player.seek(frames.timeUs(frame));
        for (int step = 0; step < kStepsPerStart; ++step) {
            ++frame;
            QElapsedTimer timer;
            timer.start();
            player.seek(frames.timeUs(frame));
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (player.currentFrame() != frame)
                std::fprintf(stderr, "step to %d gave %d\n", frame, player.currentFrame());
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The flash clip: black, one white frame at 1 s, and a beep starting at 1 s. The offset is the
// time on the playback clock at which the white frame was shown, less the beep's time.
double flashToBeepOffsetMs(const QString& path) {
    movra::Player player;
    if (player.open(path) != movra::MediaError::None)
        return 0;
    const int64_t beepUs = 1000000;
    int64_t shownUs = -1;
    QObject::connect(&player, &movra::Player::frameShown, [&] {
        const QImage& image = player.currentImage();
        if (shownUs < 0 && qGray(image.pixel(image.width() / 2, image.height() / 2)) > 128)
            shownUs = player.positionUs();
    });
    QSignalSpy ended(&player, &movra::Player::endReached);
    player.play(player.info().durationUs);
    ended.wait(10000);
    return (shownUs - beepUs) / 1000.0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString clip = folder.filePath("bench-1080p.mov");
    const QString flash = folder.filePath("flash-beep.mov");
    const QString seconds = QString::number(kClipSeconds);
    std::printf("making a %d s 1080p H.264 clip with the ffmpeg tool...\n", kClipSeconds);
    std::fflush(stdout);
    if (!runFfmpeg({"-f", "lavfi", "-i",
                    QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=%2").arg(kClipRate).arg(seconds),
                    "-f", "lavfi", "-i", "sine=frequency=440:beep_factor=2:sample_rate=48000:duration=" + seconds,
                    "-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p", "-g", QString::number(kKeyframeInterval),
                    "-c:a", "aac", clip}) ||
        !runFfmpeg({"-f", "lavfi", "-i",
                    "color=black:size=320x240:rate=30:duration=3,drawbox=color=white:t=fill:enable='eq(n,30)'",
                    "-f", "lavfi", "-i",
                    "aevalsrc='if(between(t,1,1.1),0.5*sin(2*PI*1000*t),0)':sample_rate=48000:duration=3",
                    "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", flash}))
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
                movra::AudioOutput::deviceAvailable() ? "sound on the audio device" : "silent clock, no audio device");

    double medianMs = 0, worstMs = 0;
    seekLatency(clip, medianMs, worstMs);
    std::printf("seek to frame over %d random frames (keyframe every %d frames): median %.1f ms, worst %.1f ms\n", kSeekSamples, kKeyframeInterval, medianMs, worstMs);

    std::printf("step one frame forward (%d runs of %d steps): median %.1f ms\n", kStepStarts, kStepsPerStart,
                stepForwardMedianMs(clip));

    std::printf("A/V offset on the flash and beep clip: %+.1f ms (picture after sound is positive)\n",
                flashToBeepOffsetMs(flash));

    std::printf("decode-and-present time / ffmpeg -f null time: %.2f\n", controlSeconds / referenceSeconds);
    return 0;
}
