#include "MotionEffects.h"
#include "PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace effects::motion {
namespace {

using pixels::Px;

// How far the door effects tilt the far edge: it starts at this fraction of the full height.
constexpr double kDoorFarEdgeStart = 0.5;

// The distance in pixels a motion effect travels from its first to its last frame (at least one pixel);
// 0 for the numbers that are not motion effects.
int travel(int effect, QSize size)
{
    const int W = size.width(), H = size.height();
    switch (effect) {
    case 9: case 10: case 11: case 12: case 46: case 47: case 84: case 85: case 87: case 89:
    case 98: case 99: case 113:
        return H;
    case 52: case 53: case 54: case 55: case 48: case 49: case 82: case 83: case 86: case 88:
    case 100: case 101: case 112:
        return W;
    case 24: case 25: case 76: case 77: case 78: case 79:
        return std::max(1, std::max(W, H) / (effect <= 25 ? 2 : 1));
    case 80:
        return std::max(1, (W + 1) / 2);
    case 81:
        return std::max(1, (H + 1) / 2);
    default:
        return 0;
    }
}

QRect centred(QSize size, int w, int h)
{
    return QRect((size.width() - w) / 2, (size.height() - h) / 2, w, h);
}

// The new picture swings in like a door hinged on one side: squeezed towards the hinge and shorter at its
// far edge, as if seen turning in perspective.
void door(QImage& out, const QImage& to, int p, int effect)
{
    const int W = to.width(), H = to.height();
    const bool vertical = effect == 84 || effect == 85;
    const bool hingeAtStart = effect == 82 || effect == 84;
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
    std::vector<int> inverseScale(static_cast<std::size_t>(p));   // 16.16 fixed point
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
        const int reach = std::abs(2 * y + 1 - H);   // distance from the middle, in half pixels
        int count = 0;
        if (hingeAtStart)
            count = int(std::partition_point(height.begin(), height.end(), [&](int h) { return h > reach; }) -
                        height.begin());
        else
            count = int(height.end() - std::partition_point(height.begin(), height.end(),
                                                            [&](int h) { return h <= reach; }));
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
    const int middle = H * 65536;   // 2·(H/2) in 16.16, the row offsets being in half pixels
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
void roll(QImage& out, const QImage& to, int p, int roller, int effect)
{
    const int W = to.width(), H = to.height();
    const bool vertical = effect == 98 || effect == 99;
    const bool fromStart = effect == 98 || effect == 100;
    const int length = vertical ? H : W;
    const QRect shown = vertical ? (fromStart ? QRect(0, 0, W, p) : QRect(0, H - p, W, p))
                                 : (fromStart ? QRect(0, 0, p, H) : QRect(W - p, 0, p, H));
    pixels::copyShifted(out, to, 0, 0, shown);
    for (int j = 0; j < roller && p + j < length; ++j) {
        // Position j into the roller; it shows the source line 2·roller − 1 − 2j beyond the edge.
        const int at = fromStart ? p + j : length - 1 - p - j;
        const int back = std::clamp(fromStart ? p + 2 * roller - 1 - 2 * j : length - 1 - p - 2 * roller + 1 + 2 * j, 0,
                                    length - 1);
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
        const int evenSource = y - (p - H);   // even columns come down from the top
        const int oddSource = y - (H - p);    // odd columns come up from the bottom
        const Px* even = evenSource >= 0 && evenSource < H ? pixels::row(to, evenSource) : pixels::row(from, y);
        const Px* odd = oddSource >= 0 && oddSource < H ? pixels::row(to, oddSource) : pixels::row(from, y);
        Px* d = pixels::row(out, y);
        for (int x = 0; x < W; ++x)
            d[x] = oddColumn[std::size_t(x)] ? odd[x] : even[x];
    }
}

} // namespace

bool isMotionEffect(int effect)
{
    return effect >= 0 && effect < kEffectCount && travel(effect, QSize(1, 1)) > 0;
}

int stepCount(int effect, QSize size, int grain)
{
    const int length = travel(effect, size);
    return length <= 0 ? 0 : (length + std::max(1, grain) - 1) / std::max(1, grain);
}

void compose(QImage& out, int effect, const QImage& from, const QImage& to, int step, int grain,
             const FrameStyle& style)
{
    const QSize size = to.size();
    const int W = size.width(), H = size.height();
    const QRect all(QPoint(0, 0), size);
    const int length = travel(effect, size);
    const int p = int(std::min<qint64>(length, qint64(step) * std::max(1, grain)));
    const double t = length > 0 ? double(p) / length : 1.0;
    const int tw = int(std::lround(t * W)), th = int(std::lround(t * H));
    auto over = [&](int dx, int dy) {
        pixels::copyAll(out, from);
        pixels::copyShifted(out, to, dx, dy, all);
    };
    auto push = [&](int dx, int dy, int tx, int ty) {
        pixels::copyShifted(out, from, dx, dy, all);
        pixels::copyShifted(out, to, tx, ty, all);
    };
    switch (effect) {
    case 9: over(0, H - p); break;
    case 10: over(0, p - H); break;
    case 11: push(0, -p, 0, H - p); break;
    case 12: push(0, p, 0, p - H); break;
    case 52: over(W - p, 0); break;
    case 53: over(p - W, 0); break;
    case 54: push(-p, 0, W - p, 0); break;
    case 55: push(p, 0, p - W, 0); break;
    case 76: over(tw - W, th - H); break;
    case 77: over(W - tw, th - H); break;
    case 78: over(tw - W, H - th); break;
    case 79: over(W - tw, H - th); break;
    case 80:
    case 81: {
        // Each half of the new picture slides in from its own side over the old one.
        pixels::copyAll(out, from);
        const bool horizontal = effect == 80;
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
        break;
    }
    case 24:
        pixels::copyAll(out, to);
        pixels::copyScaled(out, from, all, centred(size, W - tw, H - th));
        break;
    case 25:
        pixels::copyAll(out, from);
        pixels::copyScaled(out, to, all, centred(size, tw, th));
        break;
    case 46:
        pixels::copyScaled(out, to, all, QRect(0, 0, W, p));
        pixels::copyScaled(out, from, all, QRect(0, p, W, H - p));
        break;
    case 47:
        pixels::copyAll(out, from);
        pixels::copyScaled(out, to, all, QRect(0, 0, W, p));
        break;
    case 48:
        pixels::copyScaled(out, to, all, QRect(0, 0, p, H));
        pixels::copyScaled(out, from, all, QRect(p, 0, W - p, H));
        break;
    case 49:
        pixels::copyAll(out, from);
        pixels::copyScaled(out, to, all, QRect(0, 0, p, H));
        break;
    case 86:
        pixels::copyAll(out, from);
        pixels::copyScaled(out, to, all, QRect((W - p) / 2, 0, p, H));
        break;
    case 87:
        pixels::copyAll(out, from);
        pixels::copyScaled(out, to, all, QRect(0, (H - p) / 2, W, p));
        break;
    case 88:
        pixels::copyAll(out, from);
        pixels::copyScaled(out, to, QRect(0, 0, W / 2, H), QRect(0, 0, p / 2, H));
        pixels::copyScaled(out, to, QRect(W / 2, 0, W - W / 2, H), QRect(W - (p - p / 2), 0, p - p / 2, H));
        break;
    case 89:
        pixels::copyAll(out, from);
        pixels::copyScaled(out, to, QRect(0, 0, W, H / 2), QRect(0, 0, W, p / 2));
        pixels::copyScaled(out, to, QRect(0, H / 2, W, H - H / 2), QRect(0, H - (p - p / 2), W, p - p / 2));
        break;
    case 82: case 83: case 84: case 85:
        pixels::copyAll(out, from);
        door(out, to, p, effect);
        break;
    case 98: case 99: case 100: case 101:
        pixels::copyAll(out, from);
        roll(out, to, p, std::clamp(style.wandWidth, 1, length), effect);
        break;
    case 112:
    case 113:
        pixels::copyAll(out, from);
        interlaceSlide(out, from, to, p, std::max(1, grain), effect == 112);
        break;
    default:
        pixels::copyAll(out, to);
        break;
    }
}

} // namespace effects::motion
