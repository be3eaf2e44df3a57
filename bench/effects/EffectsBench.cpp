// Frame rate of every display effect composing full-HD frames on one core, against a plain copy of the
// picture (the floor no effect can beat). The last line is the slowest effect's rate.
#include "EffectFrames.h"
#include "PixelOps.h"

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr QSize kPictureSize(1920, 1080);
constexpr int kGrain = 8;
constexpr int kSampledSteps = 24;      // frames spread over the effect's run
constexpr qint64 kMinTimeNs = 100'000'000;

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
    while (clock.nsecsElapsed() < kMinTimeNs) {
        frame(frames);
        ++frames;
    }
    return frames * 1e9 / double(clock.nsecsElapsed());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QImage from = picture(Qt::darkBlue, Qt::yellow);
    const QImage to = picture(Qt::red, Qt::cyan);
    QImage out(kPictureSize, QImage::Format_ARGB32_Premultiplied);
    effects::FrameStyle style;
    style.wandWidth = 12;

    const double copyFps = framesPerSecond([&](int) { effects::pixels::copyAll(out, to); });
    std::printf("reference: plain full-frame copy %.0f fps\n", copyFps);

    std::vector<double> rates;
    int worstEffect = -1;
    for (int effect = 0; effect < effects::kEffectCount; ++effect) {
        const int steps = effects::stepCount(effect, kPictureSize, kGrain);
        if (steps == 0)
            continue;
        const double fps = framesPerSecond([&](int frame) {
            const int step = 1 + (frame % kSampledSteps) * std::max(1, steps - 1) / kSampledSteps;
            effects::composeFrameInto(out, effect, from, to, step, kGrain, style);
        });
        std::printf("effect %3d: %4d steps, %7.0f fps\n", effect, steps, fps);
        if (rates.empty() || fps < *std::min_element(rates.begin(), rates.end()))
            worstEffect = effect;
        rates.push_back(fps);
    }
    std::vector<double> sorted = rates;
    std::sort(sorted.begin(), sorted.end());
    std::printf("median effect fps: %.0f\n", sorted[sorted.size() / 2]);
    std::printf("slowest effect: %d\n", worstEffect);
    std::printf("worst effect fps: %.0f\n", sorted.front());
    return 0;
}
