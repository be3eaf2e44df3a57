/*
 * Plays each flash-and-beep clip through a Movra control whose sound goes to a private PulseAudio
 * server while that server's monitor is recorded. Per clip, flash times seen after play starts are
 * paired by measureSync with beep onsets found in the recording. The number of distinct frames
 * painted and the process CPU share are printed with them. The default audio output factory is
 * swapped for the run and restored afterwards.
 */
#include "SoundSync.h"

#include "MonitorRecorder.h"
#include "Movra.h"
#include "PulseAudioOutput.h"
#include "PulseServer.h"
#include "SyncFigures.h"
#include "VideoCorpus.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QSet>
#include <QTest>
#include <cstdio>
#include <sys/resource.h>

namespace {
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Sums user and system time over every thread of the process. The microsecond parts are added
    // together and divided once.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The frames painted, told apart by the index in each one's barcode: the same frame can be
// handed over again as a new picture (a seek to where playback stands, when the sound device
// comes back at play), which counting pictures took for one frame more than the clip has.
class FramesPainted : public QObject {
public:
    explicit FramesPainted(Movra& movra) : movra_(movra) { movra_.installEventFilter(this); }
    int count() const { return int(frames_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &movra_ && event->type() == QEvent::Paint) {
            const QImage picture = movra_.shownFrame();
            // Null pictures and unreadable barcodes (a negative index) are skipped. The set keeps
            // a repeated frame to one entry.
            if (const int frame = picture.isNull() ? -1 : readBarcode(picture); frame >= 0)
                frames_.insert(frame);
        }
        // Returning false lets the paint still reach the control.
        return false;
    }

private:
    Movra& movra_;
    QSet<int> frames_;
};

void playClip(const char* name, const MonitorRecorder& recorder)
{
    Movra movra;
    FlashWatcher watcher(movra);
    FramesPainted painted(movra);
    movra.resize(160, 120);
    movra.show();
    movra.setFileName(QStringLiteral(LUMORA_TESTDATA_DIR "/video/") + QLatin1String(name));
    movra.setCommand(Movra::kOpen);
    const int frames = movra.Length();
    // Events queued by the open are run before the clock and the CPU baseline are taken.
    QTest::qWait(50);
    const auto since = MonitorRecorder::Clock::now();
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    movra.setCommand(Movra::kPlay);
    runEventsUntil([&] { return movra.Mode() == QStringLiteral("stopped"); }, 60000);
    // For example, 1.5 s of CPU over 3 s of wall time gives 50%. Above 100% means more than one
    // core was busy.
    const double cpuPercent = 100.0 * (processCpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
    QTest::qWait(100);
    std::vector<MonitorRecorder::Clock::time_point> flashes;
    // Only flashes from play onward count, so none seen while opening get paired with a beep.
    for (const auto& t : watcher.flashes())
        if (t >= since)
            flashes.push_back(t);
    const SyncFigures figures = measureSync(flashes, beepOnsets(recorder, since));
    std::printf("  %-28s %2zu beeps: offset median %+5.1f ms, |offset| p95 %4.1f ms, drift %+4.1f ms; "
                "%d of %d frames shown; CPU %.0f%% of one core\n",
                name, figures.offsetsMs.size(), figures.medianMs, figures.p95AbsMs, figures.driftMs, painted.count(),
                frames, cpuPercent);
}
} // namespace

void reportSoundSync()
{
    PulseServer server;
    MonitorRecorder recorder;
    QString error;
    if (!server.start(error) || !recorder.start(server.address(), PulseServer::monitorName(), error)) {
        std::printf("A/V offset on a sound server: not measured (%s)\n", qPrintable(error));
        return;
    }
    // The previous factory is kept so that everything after this report gets its usual output
    // back.
    const movra::AudioOutputFactory previous = movra::defaultAudioOutputFactory();
    movra::setDefaultAudioOutputFactory(movra::PulseAudioOutput::factory(server.address()));
    std::printf("A/V offset heard on a PulseAudio null sink (beep minus flash, from the recording of its monitor):\n");
    for (const char* clip :
         {"sync_avi_pcm48_stereo.avi", "sync_mov_aac51.mov", "sync_mov_late_sound.mov", "sync_avi_mp3_44k.avi"})
        playClip(clip, recorder);
    movra::setDefaultAudioOutputFactory(previous);
}
