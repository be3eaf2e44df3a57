#include "EffectPlan.h"
#include "PixelOps.h"

#include <algorithm>

namespace effects {
namespace {

constexpr int kMaxDissolvePasses = 3;
// Above this size a picture is shown at once: its rank maps, fill and blends would take hundreds of
// megabytes for an effect nobody could watch at that size anyway.
constexpr qint64 kMaxAnimatedPixels = 4096LL * 4096;
constexpr int kFullWeight = 256;
constexpr int kMaxDelayMs = 60'000; // a minute per step is already far beyond any use

QColor colourFromValue(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

} // namespace

std::vector<EffectPhase> planEffect(const QImage& from, const QImage& to, const EffectParams& params)
{
    QImage target = pixels::normalized(to);
    if (params.Transparent)
        target = maskTransparentColor(target, colourFromValue(params.TransparentColor));
    const QSize size = target.size();
    FrameStyle style;
    style.wandEnabled = params.WandEnabled;
    style.wandWidth = params.WandWidth;
    style.wandColor = colourFromValue(params.WandColor);

    std::vector<EffectPhase> phases;
    if (qint64(size.width()) * size.height() > kMaxAnimatedPixels) {
        phases.push_back(EffectPhase{0, target, target, 1, 0, style, 0});
        return phases;
    }
    QImage current = pixels::fitted(from, size);
    auto add = [&](int effect, const QImage& next, int grain, int delayMs) {
        EffectPhase phase{effect, current, next, std::clamp(grain, 1, kMaxGrainPx), std::clamp(delayMs, 0, kMaxDelayMs),
                          style,  0};
        phase.steps = stepCount(effect, size, phase.grain);
        phases.push_back(phase);
        current = next;
    };

    if (params.TransitionEnabled) {
        QImage fill = transitionFill(size, params.TransitionStyle, colourFromValue(params.TransitionBackColor),
                                     colourFromValue(params.TransitionForeColor));
        if (params.Transparent)
            fill = maskTransparentColor(fill, colourFromValue(params.TransparentColor));
        add(params.TransitionEffect, fill, params.TransitionGrain, params.TransitionDelay);
    }

    // Each dissolve pass lays down the next blend between the start and the new picture; the main effect
    // then completes it.
    const int passes = std::clamp(params.DissolveMode, 0, kMaxDissolvePasses);
    const int dissolveEffects[kMaxDissolvePasses] = {params.DissolveEffect1, params.DissolveEffect2,
                                                     params.DissolveEffect3};
    const QImage start = current;
    for (int pass = 1; pass <= passes; ++pass) {
        const int effect = dissolveEffects[pass - 1];
        const QImage blended = pixels::blend(start, target, kFullWeight * pass / (passes + 1));
        add(isDissolveNoEffect(effect) ? 0 : effect, blended, params.MainGrain, params.MainDelay);
    }

    add(params.MainEffect, target, params.MainGrain, params.MainDelay);
    return phases;
}

} // namespace effects
