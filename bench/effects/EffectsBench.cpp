// Frame rate of every display effect composing full-HD frames on one core, against a plain copy of the
// picture (the floor no effect can beat), and how closely a running effect keeps to steps × delay; then the
// effects on screen at 4K, through the image control in an offscreen window: how long a wipe of one pixel a
// step lasts, and how many repaints a second every effect gets at grain 16, delay 4. The last line is the
// slowest effect's repaints a second on screen.
#include "EffectAnimator.h"
#include "EffectFrames.h"
#include "PixelOps.h"
#include "ScreenUpdates.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr QSize kPictureSize(1920, 1080);
constexpr int kGrain = 8;
constexpr int kSampledSteps = 24; // frames spread over the effect's run
constexpr qint64 kRoundTimeNs = 40'000'000;
// Every effect is timed in this many sweeps over all effects and its best sweep counts: other processes on
// the machine only ever slow a sweep down, and spreading the sweeps apart keeps one busy moment from
// spoiling every measurement of the same effect.
constexpr int kSweeps = 3;

QImage picture(QColor a, QColor b)
{
    QImage image(kPictureSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kPictureSize.width(), kPictureSize.height());
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    painter.fillRect(image.rect(), gradient);
    return image;
}

template <class Frame> double framesPerSecond(Frame frame)
{
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    while (clock.nsecsElapsed() < kRoundTimeNs)
        frame(frames++);
    return frames * 1e9 / double(clock.nsecsElapsed());
}

struct RunTimes {
    double setupMs; // start(): planning the run and building its rank maps
    double runMs;   // from the first frame to the finished signal
};

// Runs an effect on the event loop, composing every frame shown as a host's repaint would.
RunTimes effectRun(const QImage& from, const QImage& to, const effects::EffectParams& params)
{
    effects::EffectAnimator animator;
    QEventLoop loop;
    QObject::connect(&animator, &effects::EffectAnimator::frameChanged, [&] { animator.currentFrame(); });
    QObject::connect(&animator, &effects::EffectAnimator::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    animator.start(from, to, params);
    const double setupMs = clock.nsecsElapsed() / 1e6;
    if (animator.isRunning())
        loop.exec();
    return {setupMs, clock.nsecsElapsed() / 1e6 - setupMs};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QImage from = picture(Qt::darkBlue, Qt::yellow);
    const QImage to = picture(Qt::red, Qt::cyan);
    QImage out(kPictureSize, QImage::Format_ARGB32_Premultiplied);
    effects::FrameStyle style;
    style.wandWidth = 12;

    double copyFps = 0;
    std::vector<double> best(effects::kEffectCount, 0.0);
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        copyFps = std::max(copyFps, framesPerSecond([&](int) { effects::pixels::copyAll(out, to); }));
        for (int effect = 0; effect < effects::kEffectCount; ++effect) {
            const int steps = effects::stepCount(effect, kPictureSize, kGrain);
            if (steps == 0)
                continue;
            best[effect] = std::max(best[effect], framesPerSecond([&](int frame) {
                                        const int step =
                                            1 + (frame % kSampledSteps) * std::max(1, steps - 1) / kSampledSteps;
                                        effects::composeFrameInto(out, effect, from, to, step, kGrain, style);
                                    }));
        }
    }
    std::printf("reference: plain full-frame copy %.0f fps\n", copyFps);
    std::vector<std::pair<double, int>> rates;
    for (int effect = 0; effect < effects::kEffectCount; ++effect) {
        if (best[effect] == 0)
            continue;
        std::printf("effect %3d: %4d steps, %6.0f fps (%.2f of a copy)\n", effect,
                    effects::stepCount(effect, kPictureSize, kGrain), best[effect], best[effect] / copyFps);
        rates.emplace_back(best[effect], effect);
    }

    for (const auto& [effect, delayMs] : {std::pair{1, 4}, std::pair{39, 4}, std::pair{82, 8}}) {
        effects::EffectParams params;
        params.MainEffect = effect;
        params.MainGrain = 16;
        params.MainDelay = delayMs;
        const int steps = effects::stepCount(effect, kPictureSize, params.MainGrain);
        const double nominal = double(steps) * delayMs;
        const RunTimes times = effectRun(from, to, params);
        std::printf("effect %d run: %d steps x %d ms = %.0f ms nominal, %.0f ms measured (%+.1f %%) after %.0f ms "
                    "setup\n",
                    effect, steps, delayMs, nominal, times.runMs, 100.0 * (times.runMs - nominal) / nominal,
                    times.setupMs);
    }

    std::sort(rates.begin(), rates.end());
    std::printf("median effect fps: %.0f\n", rates[rates.size() / 2].first);
    std::printf("slowest effect: %d\n", rates.front().second);
    std::printf("worst effect fps: %.0f\n", rates.front().first);

    const QSize screen(3840, 2160);
    const ScreenFigures onScreen = watchEffectsOnScreen(screen);
    std::printf("on screen %dx%d: wipe at grain 1, delay 0: %.2f s (%.2f s of processor time), %d repaints%s\n",
                screen.width(), screen.height(), onScreen.wipe.seconds, onScreen.wipe.cpuSeconds, onScreen.wipe.paints,
                onScreen.wipe.finished ? "" : " (not finished)");
    std::vector<ScreenRun> runs = onScreen.effects;
    std::sort(runs.begin(), runs.end(),
              [](const ScreenRun& a, const ScreenRun& b) { return a.updatesPerSecond() < b.updatesPerSecond(); });
    for (const ScreenRun& run : onScreen.effects)
        std::printf("on screen effect %3d at grain 16, delay 4: %4d repaints in %.2f s (%.2f s of processor time), "
                    "%.0f a second (%.0f a second of processor time)\n",
                    run.effect, run.paints, run.seconds, run.cpuSeconds, run.updatesPerSecond(),
                    run.cpuSeconds > 0 ? run.paints / run.cpuSeconds : 0.0);
    std::printf("slowest effect on screen: %d\n", runs.front().effect);
    std::printf("slowest effect's repaints a second on screen at 4K, grain 16, delay 4: %.0f\n",
                runs.front().updatesPerSecond());
    return 0;
}
