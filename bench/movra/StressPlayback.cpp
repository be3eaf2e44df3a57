/*
 * Makes three synthetic stress clips once with the ffmpeg tool. Each is then played in a Movra
 * control whose sound goes to a private PulseAudio server while spinning shell processes load the
 * cores. Frames painted are compared with how fast ffmpeg's own decoder runs under the same load,
 * and tone gaps, A/V offset, CPU and the longest event-loop stall are measured. Finally the first
 * clip is opened and closed repeatedly and resident memory is reported against its level
 * beforehand.
 */
#include "StressPlayback.h"

#include "MonitorRecorder.h"
#include "Movra.h"
#include "PulseAudioOutput.h"
#include "PulseServer.h"
#include "StallMonitor.h"
#include "SyncFigures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {
// One clip to make and play: a label, a file name inside the clip folder, the frame size as
// ffmpeg's WxH text, the frame rate, the length in seconds, and the encoder arguments spliced into
// the ffmpeg command.
struct StressClip {
    const char* name;
    const char* file;
    const char* size;
    int rate;
    int seconds;
    QStringList encoder;
};

// The order matters. paths is built in this order, and the memory rounds use the first entry.
const StressClip kClips[] = {
    {"2160p60 H.264",
     "stress-2160p60-h264.mov",
     "3840x2160",
     60,
     8,
     {"-c:v", "libx264", "-preset", "veryfast", "-crf", "23"}},
    {"2160p30 HEVC",
     "stress-2160p30-hevc.mov",
     "3840x2160",
     30,
     8,
     {"-c:v", "libx265", "-preset", "ultrafast", "-crf", "28", "-tag:v", "hvc1", "-x265-params", "log-level=error"}},
    {"1080p60 H.264",
     "stress-1080p60-h264.mov",
     "1920x1080",
     60,
     10,
     {"-c:v", "libx264", "-preset", "veryfast", "-crf", "23"}},
};
// The number of spinning shell processes started for each played clip.
constexpr int kBusyLoops = 2;
// The number of open, play, stop, close rounds before memory is read again.
constexpr int kMemoryRounds = 10;
// A gap in the tone shorter than this is a zero crossing of the quiet tone, not missing sound.
constexpr double kShortestGapMs = 5;
// The recording is left out near play and stop: the server's prebuffer fills at the start.
constexpr int kEdgeMs = 400;

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMb()
{
    // The second field of statm is resident pages. For example, 25600 pages of 4096 bytes give 100
    // MB.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    // The first three fields are the 1, 5 and 15 minute load averages.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).section(' ', 0, 2)
                                          : QStringLiteral("unknown");
}

bool runTool(const QStringList& arguments, double* seconds = nullptr)
{
    QProcess ffmpeg;
    QElapsedTimer timer;
    timer.start();
    // -nostdin keeps ffmpeg off the terminal, -y overwrites a partial file left earlier, and -v
    // error keeps stderr to errors, which are printed on failure.
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-nostdin", "-v", "error", "-y"} + arguments);
    // Waits up to 30 minutes. A timeout and a nonzero exit both count as failure.
    if (!ffmpeg.waitForFinished(1800000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", ffmpeg.readAllStandardError().constData());
        return false;
    }
    // The time includes starting the process, so it is a little above decoding alone.
    if (seconds)
        *seconds = timer.nsecsElapsed() / 1e9;
    return true;
}

bool makeClip(const StressClip& clip, const QString& path)
{
    // An existing clip is reused, so encoding is paid once per clip folder.
    if (QFileInfo::exists(path))
        return true;
    // The clip is a test pattern with a black box over the middle half of the width and a quarter
    // of the height. The whole frame is filled white only while lt(mod(t,1),1/rate) holds, which
    // is the first frame of each second (t below 1/60 at 60 fps). That frame is the flash.
    const QString video = QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3,"
                                         "drawbox=x=iw/4:y=ih/4:w=iw/2:h=ih/4:color=black:t=fill,"
                                         "drawbox=color=white:t=fill:enable='lt(mod(t,1),1/%2)'")
                              .arg(QLatin1String(clip.size))
                              .arg(clip.rate)
                              .arg(clip.seconds);
    // Quiet enough to count as silence before each beep, loud enough that a gap in it shows.
    const QString sound =
        QStringLiteral("aevalsrc='0.04*sin(2*PI*440*t)+0.5*sin(2*PI*1000*t)*lt(mod(t,1),0.1)':s=48000:d=%1")
            .arg(clip.seconds);
    // Encoding goes to a side file that is renamed only on success, so a broken encode never
    // leaves a file that the exists check would accept.
    const QString partial = path + ".part.mov";
    // A keyframe every two seconds (-g 120 at 60 fps). -shortest ends the output with the shorter
    // input.
    if (!runTool(QStringList{"-f", "lavfi", "-i", video, "-f", "lavfi", "-i", sound} + clip.encoder +
                 QStringList{"-pix_fmt", "yuv420p", "-g", QString::number(clip.rate * 2), "-c:a", "aac", "-b:a", "128k",
                             "-shortest", partial}))
        return false;
    return QFile::rename(partial, path);
}

// Two processes that only spin, as other work on the machine would.
class BusyLoops {
public:
    // Each loop is waited for until started, so the load is already on before any timing.
    BusyLoops()
    {
        for (int i = 0; i < kBusyLoops; ++i) {
            auto loop = std::make_unique<QProcess>();
            loop->start(QStringLiteral("sh"), {"-c", "while :; do :; done"});
            loop->waitForStarted();
            loops_.push_back(std::move(loop));
        }
    }
    // Killing and then waiting keeps a spinning shell from outliving the measurement.
    ~BusyLoops()
    {
        for (auto& loop : loops_) {
            loop->kill();
            loop->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

void playUnderLoad(const StressClip& clip, const QString& path, const MonitorRecorder& recorder)
{
    // Declared first so the load lasts through both the reference decode and the control's play,
    // and ends when the function returns.
    BusyLoops busy;
    // FFmpeg's own decoder, threads chosen by it, under the same load.
    double referenceSeconds = 0;
    // Decodes only the first video stream and discards the output, so the time is decoding under
    // load.
    if (!runTool({"-threads", "0", "-i", path, "-map", "0:v:0", "-f", "null", "-"}, &referenceSeconds))
        return;
    const int clipFrames = clip.rate * clip.seconds;
    // For example, 480 frames decoded in 12 s is 40 fps. In an 8 s clip's real time that makes 320
    // frames, and the count is capped at the clip's 480 when ffmpeg runs faster than real time.
    const double referenceFps = clipFrames / referenceSeconds;
    const int referenceInRealTime = std::min(clipFrames, int(referenceFps * clip.seconds));

    Movra movra;
    FlashWatcher watcher(movra);
    movra.resize(960, 540);
    movra.show();
    movra.setFileName(path);
    movra.setCommand(Movra::kOpen);
    QTest::qWait(200);
    // Made after opening so the stalls of opening don't count. Its timer ticks only while
    // runEventsUntil turns the event loop.
    StallMonitor monitor;
    const auto since = MonitorRecorder::Clock::now();
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    movra.setCommand(Movra::kPlay);
    // The timeout is six times the clip's length in milliseconds, so an 8 s clip gets 48000 ms.
    runEventsUntil([&] { return movra.Mode() == QStringLiteral("stopped"); }, clip.seconds * 6000);
    const double playedSeconds = wall.nsecsElapsed() / 1e9;
    const double cpuPercent = 100.0 * (processCpuSeconds() - cpuBefore) / playedSeconds;
    const double stallMs = monitor.longestMs();
    const auto stoppedAt = MonitorRecorder::Clock::now();
    QTest::qWait(200);
    movra.setCommand(Movra::kClose);

    std::vector<MonitorRecorder::Clock::time_point> flashes;
    for (const auto& t : watcher.flashes())
        if (t >= since)
            flashes.push_back(t);
    const SyncFigures sync = measureSync(flashes, beepOnsets(recorder, since));
    // The sound window ends at whichever comes first, the stop or the clip's nominal end, and
    // kEdgeMs is trimmed from both ends. An 8 s clip that stops at 8.3 s is checked from 0.4 s to
    // 7.6 s.
    const auto soundEnd = std::min(stoppedAt, since + std::chrono::seconds(clip.seconds));
    const SoundGaps gaps = soundGaps(recorder, since + std::chrono::milliseconds(kEdgeMs),
                                     soundEnd - std::chrono::milliseconds(kEdgeMs), kShortestGapMs);
    std::printf("  %-14s %4d of %4d frames shown; FFmpeg -threads 0 decodes %5.1f fps (%4d in real time), shown / "
                "that %.2f; sound gaps %d, %.0f ms; A/V |offset| p95 %.1f ms (%zu beeps); stopped after %.2f s of "
                "%d s; CPU %.0f%% of one core; longest window stall %.0f ms\n",
                clip.name, watcher.picturesPainted(), clipFrames, referenceFps, referenceInRealTime,
                double(watcher.picturesPainted()) / std::max(referenceInRealTime, 1), gaps.count, gaps.totalMs,
                sync.p95AbsMs, sync.offsetsMs.size(), playedSeconds, clip.seconds, cpuPercent, stallMs);
    // Flushed so each clip's line appears as soon as it is measured, before the next heavy decode.
    std::fflush(stdout);
}

void reportMemoryAfterClose(const QString& path)
{
    // Nothing is open here: what the bench's earlier parts left is the baseline.
    const double freshMb = residentMb();
    // Each round's Movra is destroyed at the end of the iteration, so its memory has to come back
    // for the figure to stay flat.
    for (int round = 0; round < kMemoryRounds; ++round) {
        Movra movra;
        movra.resize(960, 540);
        movra.setFileName(path);
        movra.setCommand(Movra::kOpen);
        movra.setCommand(Movra::kPlay);
        // Playback runs for one second of each round before stopping.
        QTest::qWait(1000);
        movra.setCommand(Movra::kStop);
        movra.setCommand(Movra::kClose);
    }
    // Closing frees a file's threads and decoders on a thread of its own; it is given a moment.
    QTest::qWait(1000);
    std::printf("  resident size after %d open, play, stop, close rounds of the 4K clip: %.0f MB, before them, nothing "
                "open, %.0f MB "
                "(%+.0f MB)\n",
                kMemoryRounds, residentMb(), freshMb, residentMb() - freshMb);
}
} // namespace

void reportStressPlayback(const QString& clipFolder)
{
    // mkpath creates any missing parent folders too, and succeeds if the folder already exists.
    QDir().mkpath(clipFolder);
    std::printf("playback under stress (%d busy loops on the cores; load average before them %s):\n", kBusyLoops,
                qPrintable(loadAverage()));
    std::fflush(stdout);
    std::vector<QString> paths;
    // paths[i] is built to match kClips[i]. The loop returns at the first clip that cannot be
    // made, before any server is started.
    for (const StressClip& clip : kClips) {
        paths.push_back(clipFolder + "/" + QLatin1String(clip.file));
        if (!makeClip(clip, paths.back())) {
            std::printf("  not measured: the clips could not be made\n");
            return;
        }
    }
    PulseServer server;
    MonitorRecorder recorder;
    QString error;
    // The error text filled in by whichever start failed is printed in place of the figures.
    if (!server.start(error) || !recorder.start(server.address(), PulseServer::monitorName(), error)) {
        std::printf("  not measured (%s)\n", qPrintable(error));
        return;
    }
    const movra::AudioOutputFactory previous = movra::defaultAudioOutputFactory();
    // Every Movra made from here on sends its sound to the private server, until the previous
    // factory is put back after the memory rounds.
    movra::setDefaultAudioOutputFactory(movra::PulseAudioOutput::factory(server.address()));
    for (size_t i = 0; i < std::size(kClips); ++i)
        playUnderLoad(kClips[i], paths[i], recorder);
    reportMemoryAfterClose(paths.front());
    movra::setDefaultAudioOutputFactory(previous);
}
