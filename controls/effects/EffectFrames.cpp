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
    switch (Effect(effect)) {
    case Effect::LeftToRight: column(p); break;
    case Effect::RightToLeft: column(W - p - w); break;
    case Effect::TopToBottom: band(p); break;
    case Effect::BottomToTop: band(H - p - w); break;
    case Effect::HorizontalWipeIn:
        column(p);
        column(W - p - w);
        break;
    case Effect::HorizontalWipeOut:
        column(W / 2 - std::min(p, halfW) - w);
        column((W - 1) / 2 + std::min(p, halfW) + 1);
        break;
    case Effect::VerticalWipeIn:
        band(p);
        band(H - p - w);
        break;
    case Effect::VerticalWipeOut:
        band(H / 2 - std::min(p, halfH) - w);
        band((H - 1) / 2 + std::min(p, halfH) + 1);
        break;
    default: break;
    }
}

} // namespace

EffectFamily familyOf(int effect)
{
    if (mask::isMaskEffect(effect))
        return EffectFamily::Mask;
    return motion::isMotionEffect(effect) ? EffectFamily::Motion : EffectFamily::None;
}

bool isNoEffect(int effect) { return familyOf(effect) == EffectFamily::None; }

bool isDissolveNoEffect(int effect)
{
    switch (Effect(effect)) {
    case Effect::PushUp:
    case Effect::PushDown:
    case Effect::ZoomOut:
    case Effect::ZoomIn:
    case Effect::VertSquash:
    case Effect::VertPull:
    case Effect::HorizSquash:
    case Effect::HorizPull:
    case Effect::NoEffect51:
    case Effect::PushLeft:
    case Effect::PushRight: return true;
    default: return isNoEffect(effect);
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
        Qt::SolidPattern, Qt::HorPattern,   Qt::VerPattern,       Qt::FDiagPattern,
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
