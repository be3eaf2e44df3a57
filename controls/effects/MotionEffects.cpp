#include "MotionEffects.h"
#include "Effect.h"
#include "PixelOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace effects::motion {
namespace {

using pixels::Px;

// How far the door effects tilt the far edge: it starts at this fraction of the full height.
constexpr double kDoorFarEdgeStart = 0.5;

QRect centred(QSize size, int w, int h) { return QRect((size.width() - w) / 2, (size.height() - h) / 2, w, h); }

// The new picture swings in like a door hinged on one side: squeezed towards the hinge and shorter at its
// far edge, as if seen turning in perspective.
void door(QImage& out, const QImage& to, int p, bool vertical, bool hingeAtStart)
{
    const int W = to.width(), H = to.height();
    const int length = vertical ? H : W;
    const double farEdge = kDoorFarEdgeStart + (1 - kDoorFarEdgeStart) * double(p) / length;
    auto scaleAt = [&](int i) { return 1.0 - (1.0 - farEdge) * (double(i) + 0.5) / p; };
    if (vertical) {
        // Each destination row is a horizontally squeezed source row: a scaled span copy.
        for (int i = 0; i < p; ++i) {
            const int y = hingeAtStart ? i : H - 1 - i;
            const int sy = hingeAtStart ? int(qint64(i) * H / p) : H - 1 - int(qint64(i) * H / p);
            const int w = std::max(1, int(W * scaleAt(i)));
            pixels::copyScaled(out, to, QRect(0, sy, W, 1), QRect((W - w) / 2, y, w, 1));
        }
        return;
    }
    // Columns differ in height, so every pixel looks up its own source row. The columns shrink away from the
    // hinge, so the columns a row crosses are a run starting at the hinge. Arrays are indexed by the
    // destination column, counted from the door's left edge x0.
    const int x0 = hingeAtStart ? 0 : W - p;
    std::vector<int> sourceX(static_cast<std::size_t>(p));
    std::vector<int> inverseScale(static_cast<std::size_t>(p)); // 16.16 fixed point
    std::vector<int> height(static_cast<std::size_t>(p));
    for (int j = 0; j < p; ++j) {
        const int fromHinge = hingeAtStart ? j : p - 1 - j;
        const double s = scaleAt(fromHinge);
        const int fromHingeSource = int(qint64(fromHinge) * W / p);
        sourceX[std::size_t(j)] = hingeAtStart ? fromHingeSource : W - 1 - fromHingeSource;
        inverseScale[std::size_t(j)] = int(65536.0 / s);
        height[std::size_t(j)] = int(H * s);
    }
    // Each row's visible run of columns [first, last).
    std::vector<std::pair<int, int>> visible(static_cast<std::size_t>(H));
    for (int y = 0; y < H; ++y) {
        const int reach = std::abs(2 * y + 1 - H); // distance from the middle, in half pixels
        int count = 0;
        if (hingeAtStart)
            count = int(std::partition_point(height.begin(), height.end(), [&](int h) { return h > reach; }) -
                        height.begin());
        else
            count = int(height.end() -
                        std::partition_point(height.begin(), height.end(), [&](int h) { return h <= reach; }));
        visible[std::size_t(y)] = hingeAtStart ? std::pair{0, count} : std::pair{p - count, p};
    }
    // Two passes: first every source row squeezed to the door's width, then each column stretched
    // vertically out of that narrow copy, whose rows are short enough that the lookups stay in cache.
    // Kept between frames of a run; left uninitialised since the first pass writes all of it.
    static thread_local std::unique_ptr<Px[]> squeezed;
    static thread_local std::size_t squeezedCapacity = 0;
    if (squeezedCapacity < std::size_t(p) * std::size_t(H)) {
        squeezedCapacity = std::size_t(W) * std::size_t(H);
        squeezed.reset(new Px[squeezedCapacity]);
    }
    for (int y = 0; y < H; ++y) {
        const Px* in = pixels::row(to, y);
        Px* narrow = &squeezed[std::size_t(y) * std::size_t(p)];
        for (int j = 0; j < p; ++j)
            narrow[j] = in[sourceX[std::size_t(j)]];
    }
    const int middle = H * 65536; // 2·(H/2) in 16.16, the row offsets being in half pixels
    for (int y = 0; y < H; ++y) {
        const auto [first, last] = visible[std::size_t(y)];
        const int offset = 2 * y + 1 - H;
        Px* d = pixels::row(out, y) + x0;
        for (int j = first; j < last; ++j) {
            const int sy = std::clamp((middle + offset * inverseScale[std::size_t(j)]) >> 17, 0, H - 1);
            d[j] = squeezed[std::size_t(sy) * std::size_t(p) + std::size_t(j)];
        }
    }
}

// The new picture unrolls from one side; the roller on its leading edge shows the back of the
// still-rolled part, turned over and squeezed to half.
void roll(QImage& out, const QImage& to, int p, int roller, bool vertical, bool fromStart)
{
    const int W = to.width(), H = to.height();
    const int length = vertical ? H : W;
    const QRect shown = vertical ? (fromStart ? QRect(0, 0, W, p) : QRect(0, H - p, W, p))
                                 : (fromStart ? QRect(0, 0, p, H) : QRect(W - p, 0, p, H));
    pixels::copyShifted(out, to, 0, 0, shown);
    for (int j = 0; j < roller && p + j < length; ++j) {
        // Position j into the roller; it shows the source line 2·roller − 1 − 2j beyond the edge.
        const int at = fromStart ? p + j : length - 1 - p - j;
        const int back =
            std::clamp(fromStart ? p + 2 * roller - 1 - 2 * j : length - 1 - p - 2 * roller + 1 + 2 * j, 0, length - 1);
        if (vertical) {
            std::memcpy(pixels::row(out, at), pixels::row(to, back), std::size_t(W) * sizeof(Px));
        } else {
            for (int y = 0; y < H; ++y)
                pixels::row(out, y)[at] = pixels::row(to, y)[back];
        }
    }
}

// Lines one grain thick: the even ones slide in from one side, the odd ones from the other.
void interlaceSlide(QImage& out, const QImage& from, const QImage& to, int p, int grain, bool rows)
{
    const int W = to.width(), H = to.height();
    if (rows) {
        for (int y = 0; y < H; ++y) {
            const bool odd = (y / grain) % 2;
            const int dx = odd ? W - p : p - W;
            pixels::copyShifted(out, to, dx, 0, QRect(0, y, W, 1));
        }
        return;
    }
    std::vector<unsigned char> oddColumn(static_cast<std::size_t>(W));
    for (int x = 0; x < W; ++x)
        oddColumn[std::size_t(x)] = (x / grain) % 2;
    for (int y = 0; y < H; ++y) {
        const int evenSource = y - (p - H); // even columns come down from the top
        const int oddSource = y - (H - p);  // odd columns come up from the bottom
        const Px* even = evenSource >= 0 && evenSource < H ? pixels::row(to, evenSource) : pixels::row(from, y);
        const Px* odd = oddSource >= 0 && oddSource < H ? pixels::row(to, oddSource) : pixels::row(from, y);
        Px* d = pixels::row(out, y);
        for (int x = 0; x < W; ++x)
            d[x] = oddColumn[std::size_t(x)] ? odd[x] : even[x];
    }
}

// One frame of a motion effect: the pictures, and how far the effect has travelled.
struct Frame {
    QImage& out;
    const QImage& from;
    const QImage& to;
    int W, H;
    QRect all;
    int length; // the whole travel
    int p;      // travelled so far, 0..length
    int tw, th; // the picture's width and height scaled by the share travelled
    int grain;
    const FrameStyle& style;

    // The new picture moved by (dx, dy) over the old one.
    void over(int dx, int dy)
    {
        pixels::copyAll(out, from);
        pixels::copyShifted(out, to, dx, dy, all);
    }
    // The old picture moved by (dx, dy), the new one by (tx, ty).
    void push(int dx, int dy, int tx, int ty)
    {
        pixels::copyShifted(out, from, dx, dy, all);
        pixels::copyShifted(out, to, tx, ty, all);
    }
    // The new picture scaled into `target` over the old one.
    void overScaled(QRect source, QRect target)
    {
        pixels::copyAll(out, from);
        pixels::copyScaled(out, to, source, target);
    }
    // Each half of the new picture slides in from its own side over the old one.
    void halvesIn(bool horizontal)
    {
        pixels::copyAll(out, from);
        const int half = (horizontal ? W : H) / 2;
        const int rest = (horizontal ? W : H) - half;
        const int firstIn = std::min(p, half), secondIn = std::min(p, rest);
        if (horizontal) {
            pixels::copyShifted(out, to, firstIn - half, 0, QRect(0, 0, firstIn, H));
            pixels::copyShifted(out, to, rest - secondIn, 0, QRect(W - secondIn, 0, secondIn, H));
        } else {
            pixels::copyShifted(out, to, 0, firstIn - half, QRect(0, 0, W, firstIn));
            pixels::copyShifted(out, to, 0, rest - secondIn, QRect(0, H - secondIn, W, secondIn));
        }
    }
    void door(bool vertical, bool hingeAtStart)
    {
        pixels::copyAll(out, from);
        motion::door(out, to, p, vertical, hingeAtStart);
    }
    void roll(bool vertical, bool fromStart)
    {
        pixels::copyAll(out, from);
        motion::roll(out, to, p, std::clamp(style.wandWidth, 1, length), vertical, fromStart);
    }
    void interlaceSlide(bool rows)
    {
        pixels::copyAll(out, from);
        motion::interlaceSlide(out, from, to, p, std::max(1, grain), rows);
    }
};

// The distance in pixels a motion effect travels from its first to its last frame, at least one pixel.
using Travel = int (*)(QSize size);
int height(QSize size) { return size.height(); }
int width(QSize size) { return size.width(); }
int halfLongerSide(QSize size) { return std::max(1, std::max(size.width(), size.height()) / 2); }
int longerSide(QSize size) { return std::max(1, std::max(size.width(), size.height())); }
int halfWidth(QSize size) { return std::max(1, (size.width() + 1) / 2); }
int halfHeight(QSize size) { return std::max(1, (size.height() + 1) / 2); }

using Draw = void (*)(Frame& f);

struct MotionRow {
    Effect effect;
    Travel travel;
    Draw draw;
};

// Every motion effect, how far it travels and how it draws a frame; an effect not listed is not a motion effect.
constexpr MotionRow kMotionRows[] = {
    {Effect::SlideUp, height, [](Frame& f) { f.over(0, f.H - f.p); }},
    {Effect::SlideDown, height, [](Frame& f) { f.over(0, f.p - f.H); }},
    {Effect::PushUp, height, [](Frame& f) { f.push(0, -f.p, 0, f.H - f.p); }},
    {Effect::PushDown, height, [](Frame& f) { f.push(0, f.p, 0, f.p - f.H); }},
    {Effect::ZoomOut, halfLongerSide,
     [](Frame& f) {
         pixels::copyAll(f.out, f.to);
         pixels::copyScaled(f.out, f.from, f.all, centred(f.all.size(), f.W - f.tw, f.H - f.th));
     }},
    {Effect::ZoomIn, halfLongerSide, [](Frame& f) { f.overScaled(f.all, centred(f.all.size(), f.tw, f.th)); }},
    {Effect::VertSquash, height,
     [](Frame& f) {
         pixels::copyScaled(f.out, f.to, f.all, QRect(0, 0, f.W, f.p));
         pixels::copyScaled(f.out, f.from, f.all, QRect(0, f.p, f.W, f.H - f.p));
     }},
    {Effect::VertPull, height, [](Frame& f) { f.overScaled(f.all, QRect(0, 0, f.W, f.p)); }},
    {Effect::HorizSquash, width,
     [](Frame& f) {
         pixels::copyScaled(f.out, f.to, f.all, QRect(0, 0, f.p, f.H));
         pixels::copyScaled(f.out, f.from, f.all, QRect(f.p, 0, f.W - f.p, f.H));
     }},
    {Effect::HorizPull, width, [](Frame& f) { f.overScaled(f.all, QRect(0, 0, f.p, f.H)); }},
    {Effect::SlideLeft, width, [](Frame& f) { f.over(f.W - f.p, 0); }},
    {Effect::SlideRight, width, [](Frame& f) { f.over(f.p - f.W, 0); }},
    {Effect::PushLeft, width, [](Frame& f) { f.push(-f.p, 0, f.W - f.p, 0); }},
    {Effect::PushRight, width, [](Frame& f) { f.push(f.p, 0, f.p - f.W, 0); }},
    {Effect::DiagonalSlideTLBR, longerSide, [](Frame& f) { f.over(f.tw - f.W, f.th - f.H); }},
    {Effect::DiagonalSlideTRBL, longerSide, [](Frame& f) { f.over(f.W - f.tw, f.th - f.H); }},
    {Effect::DiagonalSlideBLTR, longerSide, [](Frame& f) { f.over(f.tw - f.W, f.H - f.th); }},
    {Effect::DiagonalSlideBRTL, longerSide, [](Frame& f) { f.over(f.W - f.tw, f.H - f.th); }},
    {Effect::HorizDoubleSlide, halfWidth, [](Frame& f) { f.halvesIn(true); }},
    {Effect::VertDoubleSlide, halfHeight, [](Frame& f) { f.halvesIn(false); }},
    {Effect::RotateFromLeft, width, [](Frame& f) { f.door(false, true); }},
    {Effect::RotateFromRight, width, [](Frame& f) { f.door(false, false); }},
    {Effect::RotateFromTop, height, [](Frame& f) { f.door(true, true); }},
    {Effect::RotateFromBottom, height, [](Frame& f) { f.door(true, false); }},
    {Effect::HorizCenterStretch, width, [](Frame& f) { f.overScaled(f.all, QRect((f.W - f.p) / 2, 0, f.p, f.H)); }},
    {Effect::VertCenterStretch, height, [](Frame& f) { f.overScaled(f.all, QRect(0, (f.H - f.p) / 2, f.W, f.p)); }},
    {Effect::HorizStretchToCenter, width,
     [](Frame& f) {
         f.overScaled(QRect(0, 0, f.W / 2, f.H), QRect(0, 0, f.p / 2, f.H));
         pixels::copyScaled(f.out, f.to, QRect(f.W / 2, 0, f.W - f.W / 2, f.H),
                            QRect(f.W - (f.p - f.p / 2), 0, f.p - f.p / 2, f.H));
     }},
    {Effect::VertStretchToCenter, height,
     [](Frame& f) {
         f.overScaled(QRect(0, 0, f.W, f.H / 2), QRect(0, 0, f.W, f.p / 2));
         pixels::copyScaled(f.out, f.to, QRect(0, f.H / 2, f.W, f.H - f.H / 2),
                            QRect(0, f.H - (f.p - f.p / 2), f.W, f.p - f.p / 2));
     }},
    {Effect::RollTopToBottom, height, [](Frame& f) { f.roll(true, true); }},
    {Effect::RollBottomToTop, height, [](Frame& f) { f.roll(true, false); }},
    {Effect::RollLeftToRight, width, [](Frame& f) { f.roll(false, true); }},
    {Effect::RollRightToLeft, width, [](Frame& f) { f.roll(false, false); }},
    {Effect::HorizInterlaceSlide, width, [](Frame& f) { f.interlaceSlide(true); }},
    {Effect::VertInterlaceSlide, height, [](Frame& f) { f.interlaceSlide(false); }},
};

// The row of each effect number, null for the effects of other families.
constexpr auto kRows = [] {
    std::array<const MotionRow*, kEffectCount> byNumber{};
    for (const MotionRow& row : kMotionRows)
        byNumber[std::size_t(row.effect)] = &row;
    return byNumber;
}();

const MotionRow* rowOf(int effect)
{
    return effect >= 0 && effect < kEffectCount ? kRows[std::size_t(effect)] : nullptr;
}

} // namespace

bool isMotionEffect(int effect) { return rowOf(effect) != nullptr; }

int stepCount(int effect, QSize size, int grain)
{
    const MotionRow* row = rowOf(effect);
    const int length = row ? row->travel(size) : 0;
    return length <= 0 ? 0 : (length + std::max(1, grain) - 1) / std::max(1, grain);
}

void compose(QImage& out, int effect, const QImage& from, const QImage& to, int step, int grain,
             const FrameStyle& style)
{
    const MotionRow* row = rowOf(effect);
    if (!row) {
        pixels::copyAll(out, to);
        return;
    }
    const QSize size = to.size();
    const int W = size.width(), H = size.height();
    const int length = row->travel(size);
    const int p = int(std::min<qint64>(length, qint64(step) * std::max(1, grain)));
    const double t = length > 0 ? double(p) / length : 1.0;
    Frame frame{
        out,   from, to, W, H, QRect(QPoint(0, 0), size), length, p, int(std::lround(t * W)), int(std::lround(t * H)),
        grain, style};
    row->draw(frame);
}

} // namespace effects::motion
