/*
 * Turns a monitor recording and the paint times of a video control into figures on sound and
 * picture. FlashWatcher stamps a steady-clock time whenever the painted frame turns from dark to
 * bright. beepOnsets converts beep starts in the recording to the same clock through
 * MonitorRecorder::timeOf. measureSync pairs each flash with its nearest beep and reduces the
 * pairs to a median, a 95th percentile and a drift. soundHeardAfterMs and soundGaps measure how
 * long sound lasts and where it breaks. runEventsUntil keeps the event loop turning so that
 * painting continues while a test waits.
 */
#include "SyncFigures.h"

#include "Movra.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
using Clock = MonitorRecorder::Clock;
// The beeps play at half of full scale; the downmixed recording stays far above this.
constexpr int kLoud = 1500;
// Sound that counts as heard at all: well above the rounding noise of resampling and mixing.
constexpr int kAudible = 300;
// At 48 kHz this is 4800 samples below kLoud. A loud sample starts a beep only after that much
// quiet, so the later loud samples of the same beep never start another one.
constexpr int kQuietBeforeBeepMs = 100;
// A flash whose nearest beep is farther away than this is left unpaired and is absent from every
// figure.
constexpr int kPairingWindowMs = 250;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// For an even count this gives the upper of the two middle values: {1, 2, 3, 4} gives 3. An empty
// list gives 0.
double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

FlashWatcher::FlashWatcher(Movra& movra) : movra_(movra) { movra_.installEventFilter(this); }

bool FlashWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Reads one pixel, at mid-width and a third of the height, and counts it as white when its
    // gray level is above 128. Only a dark-to-white change adds a flash. Returning false lets the
    // paint go ahead.
    if (watched == &movra_ && event->type() == QEvent::Paint) {
        // As painted: converting each 4K frame at its own size here would slow the window it measures.
        const QImage picture = movra_.paintedFrame();
        if (!picture.isNull()) {
            painted_.insert(picture.cacheKey());
            const bool white = qGray(picture.pixel(picture.width() / 2, picture.height() / 3)) > 128;
            if (white && !white_)
                flashes_.push_back(Clock::now());
            white_ = white;
        }
    }
    return false;
}

QString SyncFigures::describe() const
{
    QStringList values;
    for (double v : offsetsMs)
        values << QString::number(v, 'f', 1);
    return QStringLiteral("%1 of %2 flashes with their beep; offset median %3 ms, |offset| p95 %4 ms, drift %5 ms [%6]")
        .arg(offsetsMs.size())
        .arg(flashes)
        .arg(medianMs, 0, 'f', 1)
        .arg(p95AbsMs, 0, 'f', 1)
        .arg(driftMs, 0, 'f', 1)
        .arg(values.join(' '));
}

std::vector<Clock::time_point> beepOnsets(const MonitorRecorder& recorder, Clock::time_point from)
{
    const std::vector<int16_t> samples = recorder.samples();
    // The quiet counter starts at 0, so a beep that is already loud at `from` is not reported.
    const int64_t quietNeeded = int64_t(kQuietBeforeBeepMs) * MonitorRecorder::kRate / 1000;
    std::vector<Clock::time_point> onsets;
    int64_t quiet = 0;
    for (int64_t i = std::max<int64_t>(recorder.indexAt(from), 0); i < int64_t(samples.size()); ++i) {
        if (std::abs(int(samples[size_t(i)])) < kLoud) {
            ++quiet;
            continue;
        }
        if (quiet >= quietNeeded) {
            // The beep starts at a zero crossing: walk back to where it leaves silence.
            int64_t start = i;
            // Stops at the first sample below kAudible, which can be earlier than the index at
            // `from`.
            while (start > 0 && std::abs(int(samples[size_t(start - 1)])) >= kAudible)
                --start;
            onsets.push_back(recorder.timeOf(start));
        }
        quiet = 0;
    }
    return onsets;
}

SyncFigures measureSync(const std::vector<Clock::time_point>& flashes, const std::vector<Clock::time_point>& beeps)
{
    SyncFigures figures;
    figures.flashes = int(flashes.size());
    for (const Clock::time_point& flash : flashes) {
        // Starting just outside the window means a flash with no beeps rejects itself. The strict
        // < keeps the earlier of two equally near beeps.
        double best = kPairingWindowMs + 1;
        for (const Clock::time_point& beep : beeps) {
            const double offset = ms(beep - flash);
            if (std::abs(offset) < std::abs(best))
                best = offset;
        }
        if (std::abs(best) <= kPairingWindowMs)
            figures.offsetsMs.push_back(best);
    }
    const std::vector<double>& offsets = figures.offsetsMs;
    figures.medianMs = medianOf(offsets);
    std::vector<double> absolute;
    for (double v : offsets)
        absolute.push_back(std::abs(v));
    std::sort(absolute.begin(), absolute.end());
    // Nearest-rank percentile at index ceil(0.95 n) - 1. For 20 offsets that is index 18, the 19th
    // smallest. A single offset gives index 0.
    if (!absolute.empty())
        figures.p95AbsMs =
            absolute[std::min(absolute.size() - 1, size_t(std::ceil(0.95 * double(absolute.size())) - 1))];
    if (offsets.size() >= 10) {
        // The least-squares line through the offsets, one per second: its rise from the first
        // beep to the last. Painting jitters by a few milliseconds; drift would grow steadily.
        const double n = double(offsets.size());
        const double meanX = (n - 1) / 2;
        const double meanY = std::accumulate(offsets.begin(), offsets.end(), 0.0) / n;
        double sxy = 0, sxx = 0;
        for (size_t i = 0; i < offsets.size(); ++i) {
            sxy += (double(i) - meanX) * (offsets[i] - meanY);
            sxx += (double(i) - meanX) * (double(i) - meanX);
        }
        // The slope times (n - 1), with x as the pair's position. Offsets 0, 1, …, 9 give slope 1
        // and a drift of 9 ms. sxx is positive because n is at least 10.
        figures.driftMs = sxy / sxx * (n - 1);
    }
    return figures;
}

double soundHeardAfterMs(const MonitorRecorder& recorder, Clock::time_point from, int windowMs)
{
    const std::vector<int16_t> samples = recorder.samples();
    const int64_t first = std::max<int64_t>(recorder.indexAt(from), 0);
    // The window is windowMs × 48 samples, cut off at the end of the recording.
    const int64_t last =
        std::min<int64_t>(first + int64_t(windowMs) * MonitorRecorder::kRate / 1000, int64_t(samples.size()));
    int64_t lastHeard = -1;
    for (int64_t i = first; i < last; ++i)
        if (std::abs(int(samples[size_t(i)])) >= kAudible)
            lastHeard = i;
    // Counts up to and including the last audible sample, so quiet stretches before it are
    // included. A last audible sample at first + 479 gives 480 samples, which is 10 ms.
    return lastHeard < 0 ? 0 : double(lastHeard - first + 1) * 1000.0 / MonitorRecorder::kRate;
}

SoundGaps soundGaps(const MonitorRecorder& recorder, Clock::time_point from, Clock::time_point to, double shortestMs)
{
    const std::vector<int16_t> samples = recorder.samples();
    const int64_t first = std::max<int64_t>(recorder.indexAt(from), 0);
    const int64_t last = std::min<int64_t>(recorder.indexAt(to), int64_t(samples.size()));
    // 5 ms gives 240 samples. A quiet run already in progress at `from` is measured only from
    // `from` on.
    const auto shortest = int64_t(shortestMs * MonitorRecorder::kRate / 1000);
    SoundGaps gaps;
    int64_t quiet = 0;
    auto endQuiet = [&] {
        if (quiet >= shortest) {
            ++gaps.count;
            gaps.totalMs += double(quiet) * 1000.0 / MonitorRecorder::kRate;
        }
        quiet = 0;
    };
    for (int64_t i = first; i < last; ++i) {
        if (std::abs(int(samples[size_t(i)])) < kAudible)
            ++quiet;
        else
            endQuiet();
    }
    // Counts a quiet run that lasts up to `to`. When `to` maps to an index before `from`, no
    // sample is scanned.
    endQuiet();
    return gaps;
}

bool runEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || waited.elapsed() > timeoutMs)
            loop.quit();
    });
    check.start(5);
    // A condition that already holds returns without entering the loop. Checks run every 5 ms, so
    // the loop can run up to about 5 ms past timeoutMs. The result is done() read once more after
    // the loop, not whether time ran out.
    if (!done())
        loop.exec();
    return done();
}
