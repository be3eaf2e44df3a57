#include "EffectFrames.h"
#include "MaskEffects.h"
#include "MotionEffects.h"
#include "PixelOps.h"

#include <QPainter>
#include <algorithm>

namespace effects {
namespace {

using pixels::Px;

bool inCatalogue(int effect) { return effect >= 0 && effect < kEffectCount; }

// The wand: a bar in the wand colour riding on the leading edge(s) of effects 1..8.
void paintWand(QImage& out, int effect, int step, int grain, const FrameStyle& style)
{
    const int W = out.width(), H = out.height();
    const int w = std::clamp(style.wandWidth, 1, std::max(W, H));
    const Px colour = qPremultiply(style.wandColor.rgba());
    const int p = step * grain;
    const int halfW = (W + 1) / 2, halfH = (H + 1) / 2;
    auto column = [&](int x) { pixels::fillRect(out, QRect(x, 0, w, H), colour); };
    auto band = [&](int y) { pixels::fillRect(out, QRect(0, y, W, w), colour); };
    switch (effect) {
    case 1: column(p); break;
    case 2: column(W - p - w); break;
    case 3: band(p); break;
    case 4: band(H - p - w); break;
    case 5: column(p); column(W - p - w); break;
    case 6: column(W / 2 - std::min(p, halfW) - w); column((W - 1) / 2 + std::min(p, halfW) + 1); break;
    case 7: band(p); band(H - p - w); break;
    case 8: band(H / 2 - std::min(p, halfH) - w); band((H - 1) / 2 + std::min(p, halfH) + 1); break;
    default: break;
    }
}

} // namespace

bool isNoEffect(int effect)
{
    return !mask::isMaskEffect(effect) && !motion::isMotionEffect(effect);
}

bool isDissolveNoEffect(int effect)
{
    switch (effect) {
    case 11: case 12: case 24: case 25: case 46: case 47: case 48: case 49: case 51: case 54: case 55:
        return true;
    default:
        return isNoEffect(effect);
    }
}

int stepCount(int effect, QSize size, int grain)
{
    if (size.isEmpty() || !inCatalogue(effect))
        return 0;
    grain = std::clamp(grain, 1, kMaxGrainPx);
    if (mask::isMaskEffect(effect))
        return mask::rankMap(effect, size, grain)->steps;
    return motion::stepCount(effect, size, grain);
}

void composeFrameInto(QImage& out, int effect, const QImage& from, const QImage& to, int step, int grain,
                      const FrameStyle& style)
{
    const QImage b = pixels::normalized(to);
    pixels::prepare(out, b.size());
    if (b.isNull())
        return;
    grain = std::clamp(grain, 1, kMaxGrainPx);
    const int steps = stepCount(effect, b.size(), grain);
    if (step >= steps) {
        pixels::copyAll(out, b);
        return;
    }
    const QImage a = pixels::fitted(from, b.size());
    if (step <= 0) {
        pixels::copyAll(out, a);
        return;
    }
    if (mask::isMaskEffect(effect)) {
        mask::compose(out, *mask::rankMap(effect, b.size(), grain), a, b, step);
        if (style.wandEnabled)
            paintWand(out, effect, step, grain, style);
        return;
    }
    motion::compose(out, effect, a, b, step, grain, style);
}

QImage composeFrame(int effect, const QImage& from, const QImage& to, int step, int grain, const FrameStyle& style)
{
    QImage out;
    composeFrameInto(out, effect, from, to, step, grain, style);
    return out;
}

QImage transitionFill(QSize size, int style, const QColor& back, const QColor& fore)
{
    static constexpr Qt::BrushStyle kPatterns[kTransitionStyleCount] = {
        Qt::SolidPattern, Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
        Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
    };
    QImage fill(size, pixels::kFormat);
    fill.fill(back);
    QPainter painter(&fill);
    painter.fillRect(fill.rect(), QBrush(fore, kPatterns[std::clamp(style, 0, kTransitionStyleCount - 1)]));
    return fill;
}

QImage maskTransparentColor(const QImage& image, const QColor& color)
{
    QImage out = image.convertToFormat(pixels::kFormat);
    const Px key = qPremultiply(color.rgb() | 0xff000000u);
    for (int y = 0; y < out.height(); ++y) {
        Px* line = pixels::row(out, y);
        std::replace(line, line + out.width(), key, Px(0));
    }
    return out;
}

} // namespace effects
