/*
 * Builds the frames of a display effect, which turns picture `from` into picture `to` over a
 * number of steps. Each effect belongs to the mask family or the motion family, and the mask and
 * motion helpers do the per-pixel work. composeFrameInto draws one whole step. changedRegion and
 * composeRegionInto let a caller redraw only the pixels that differ between two steps, painting
 * the optional wand bars on top. The grain is clamped into 1..kMaxGrainPx on every path, so
 * counts, regions and frames agree for the same input.
 */
#include "EffectFrames.h"
#include "MaskEffects.h"
#include "MotionEffects.h"
#include "PixelOps.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace effects {
namespace {

using pixels::Px;

bool inCatalogue(int effect) { return effect >= 0 && effect < kEffectCount; }

// The wand: bars in the wand colour riding on the leading edge(s) of effects 1..8.
std::vector<QRect> wandBars(int effect, QSize size, int step, int grain, const FrameStyle& style)
{
    // The leading edge is at p = step × grain pixels. For example, W=100, w=4, grain=2 and step 10
    // give p=20: LeftToRight puts its bar at x=20 and RightToLeft at x=76.
    const int W = size.width(), H = size.height();
    const int w = std::clamp(style.wandWidth, 1, std::max(W, H));
    const int p = step * grain;
    const int halfW = (W + 1) / 2, halfH = (H + 1) / 2;
    auto column = [&](int x) { return QRect(x, 0, w, H); };
    auto band = [&](int y) { return QRect(0, y, W, w); };
    switch (Effect(effect)) {
    case Effect::LeftToRight: return {column(p)};
    case Effect::RightToLeft: return {column(W - p - w)};
    case Effect::TopToBottom: return {band(p)};
    case Effect::BottomToTop: return {band(H - p - w)};
    case Effect::HorizontalWipeIn: return {column(p), column(W - p - w)};
    case Effect::HorizontalWipeOut:
        // p is capped at half the width, so the two bars stop at the frame's edges. With W=100,
        // w=4 and p=20, the bars sit at x=26 and x=70, either side of the centre.
        return {column(W / 2 - std::min(p, halfW) - w), column((W - 1) / 2 + std::min(p, halfW) + 1)};
    case Effect::VerticalWipeIn: return {band(p), band(H - p - w)};
    case Effect::VerticalWipeOut:
        return {band(H / 2 - std::min(p, halfH) - w), band((H - 1) / 2 + std::min(p, halfH) + 1)};
    default: return {};
    }
}

void paintWand(QImage& out, int effect, int step, int grain, const FrameStyle& style)
{
    const Px colour = qPremultiply(style.wandColor.rgba());
    for (const QRect& bar : wandBars(effect, out.size(), step, grain, style))
        pixels::fillRect(out, bar, colour);
}

} // namespace

EffectFamily familyOf(int effect)
{
    // Mask membership is tested first, so an effect that both helpers claim counts as Mask.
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
    // These effects count as no-effect here even though familyOf may give them a family.
    default: return isNoEffect(effect);
    }
}

int stepCount(int effect, QSize size, int grain)
{
    // An empty frame or an effect outside the catalogue has no steps, and callers then treat any
    // step as the end.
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
    // `out` is still resized to the target's size, so a null target leaves it prepared but
    // unpainted.
    if (b.isNull())
        return;
    grain = std::clamp(grain, 1, kMaxGrainPx);
    const int steps = stepCount(effect, b.size(), grain);
    // This test comes before the step 0 test, so an effect with zero steps shows the target at
    // once.
    if (step >= steps) {
        pixels::copyAll(out, b);
        return;
    }
    // `from` is fitted to the target's size, so pictures of different sizes can be mixed.
    const QImage a = pixels::fitted(from, b.size());
    if (step <= 0) {
        pixels::copyAll(out, a);
        return;
    }
    if (mask::isMaskEffect(effect)) {
        mask::compose(out, *mask::rankMap(effect, b.size(), grain), a, b, step, b.rect());
        // The wand is drawn only between the first and last steps, since both of those return
        // earlier.
        if (style.wandEnabled)
            paintWand(out, effect, step, grain, style);
        return;
    }
    motion::compose(out, effect, a, b, step, grain, style);
}

QRegion changedRegion(int effect, QSize size, int grain, int fromStep, int toStep, const FrameStyle& style)
{
    if (size.isEmpty() || !inCatalogue(effect))
        return {};
    grain = std::clamp(grain, 1, kMaxGrainPx);
    const int steps = stepCount(effect, size, grain);
    fromStep = std::clamp(fromStep, 0, steps);
    toStep = std::clamp(toStep, 0, steps);
    // Equal steps after clamping give an empty region, and so does any pair of steps past the end.
    if (fromStep == toStep)
        return {};
    // Moving and scaling effects shift every pixel at each step.
    if (!mask::isMaskEffect(effect))
        return QRegion(QRect(QPoint(0, 0), size));
    QRegion region = mask::changedRegion(*mask::rankMap(effect, size, grain), fromStep, toStep);
    // The bars at both steps are added: the old ones must be erased and the new ones painted. The
    // wand is left out at step 0 and at the final step, where composeFrameInto draws none.
    if (style.wandEnabled)
        for (const int step : {fromStep, toStep})
            if (step > 0 && step < steps)
                for (const QRect& bar : wandBars(effect, size, step, grain, style))
                    region += bar & QRect(QPoint(0, 0), size);
    return region;
}

void composeRegionInto(QImage& out, const QRegion& region, int effect, const QImage& from, const QImage& to, int step,
                       int grain, const FrameStyle& style)
{
    const QImage b = pixels::normalized(to);
    // When the cache does not match the target's size or format, or the effect moves pixels, the
    // whole frame is composed instead.
    if (out.size() != b.size() || out.format() != pixels::kFormat || !mask::isMaskEffect(effect)) {
        composeFrameInto(out, effect, from, to, step, grain, style);
        return;
    }
    grain = std::clamp(grain, 1, kMaxGrainPx);
    const QImage a = pixels::fitted(from, b.size());
    const auto map = mask::rankMap(effect, b.size(), grain);
    for (const QRect& area : region)
        mask::compose(out, *map, a, b, step, area);
    // The bars are painted over the whole frame, because changedRegion already added their
    // rectangles to the region.
    if (style.wandEnabled && step > 0 && step < map->steps)
        paintWand(out, effect, step, grain, style);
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
    // An out-of-range style is clamped to the nearest entry of the pattern table instead of
    // indexing past it.
    painter.fillRect(fill.rect(), QBrush(fore, kPatterns[std::clamp(style, 0, kTransitionStyleCount - 1)]));
    return fill;
}

QImage maskTransparentColor(const QImage& image, const QColor& color)
{
    QImage out = image.convertToFormat(pixels::kFormat);
    // The key is made opaque before premultiplying, so only fully opaque pixels of exactly that
    // colour become alpha 0.
    const Px key = qPremultiply(color.rgb() | 0xff000000u);
    for (int y = 0; y < out.height(); ++y) {
        Px* line = pixels::row(out, y);
        std::replace(line, line + out.width(), key, Px(0));
    }
    return out;
}

} // namespace effects
