#include "MaskEffects.h"
#include "PixelOps.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>

namespace effects::mask {
namespace {

using pixels::Px;

constexpr int kChunkPx = 64;
constexpr int kMaxSteps = 65535;
constexpr int kBlindCount = 10;      // venetian blinds across the picture
constexpr int kBandCount = 8;        // bands of the double-pass effects
constexpr int kBoardSquares = 8;     // checkerboard squares along the shorter side
constexpr int kSwirlTurns = 3;           // windings of the swirl spiral
constexpr int kSwirlMinStepsPerTurn = 4;
constexpr int kBlockStepsPerRow = 8; // the block effects lay one row of blocks in this many steps
constexpr int kGrowingSlats = 6;
constexpr std::size_t kCachedMaps = 6;

std::uint32_t mix(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A fixed pseudo-random number in [0, 1) for a cell, so a random effect looks the same every time.
double random01(int a, int b, int salt)
{
    return mix(std::uint32_t(a) * 0x9e3779b1U ^ mix(std::uint32_t(b) + std::uint32_t(salt) * 0x85ebca6bU)) /
           4294967296.0;
}

std::size_t pixelCount(QSize size) { return std::size_t(size.width()) * std::size_t(size.height()); }

struct Builder {
    int W;
    int H;
    int g;
    RankMap map;

    // `recycled` is a buffer of the same size from a map no longer needed, or null.
    Builder(QSize size, int grain, std::unique_ptr<std::uint16_t[]> recycled)
        : W(size.width()), H(size.height()), g(grain)
    {
        map.width = W;
        map.height = H;
        // Left uninitialised: every effect writes every pixel.
        map.rank = recycled ? std::move(recycled) : std::unique_ptr<std::uint16_t[]>(new std::uint16_t[pixelCount(size)]);
    }

    // Pixels turn in the order of `d` (a distance in pixels, 0 <= d < extent), `grain` pixels per step.
    template <class Distance> void byDistance(double extent, Distance d)
    {
        const double perStep = std::max<double>(g, extent / kMaxSteps);
        map.steps = std::max(1, int(std::ceil(extent / perStep)));
        // Multiplying by the reciprocal is much cheaper than dividing; the nudge keeps exact multiples of
        // the step from rounding down.
        const double stepsPerPixel = 1.0 / perStep;
        constexpr double kNudge = 1e-9;
        for (int y = 0; y < H; ++y) {
            std::uint16_t* out = &map.rank[std::size_t(y) * W];
            for (int x = 0; x < W; ++x)
                out[x] = std::uint16_t(std::clamp(int(d(x, y) * stepsPerPixel + kNudge) + 1, 1, map.steps));
        }
    }

    // Pixels turn in the order of `key` (0 <= key < 1) over `steps` steps.
    template <class Key> void byKey(int steps, Key key)
    {
        map.steps = std::clamp(steps, 1, kMaxSteps);
        for (int y = 0; y < H; ++y) {
            std::uint16_t* out = &map.rank[std::size_t(y) * W];
            for (int x = 0; x < W; ++x)
                out[x] = std::uint16_t(std::clamp(int(key(x, y) * map.steps) + 1, 1, map.steps));
        }
    }

    int stepsAlong(int length) const { return (length + g - 1) / g; }
};

// atan2(y, x) within 0.004 radians: ample for placing a sweep's edge, and far cheaper per pixel.
double fastAtan2(double y, double x)
{
    const double ax = std::abs(x), ay = std::abs(y);
    if (ax == 0 && ay == 0)
        return 0;
    const bool steep = ay > ax;
    const double z = steep ? ax / ay : ay / ax;
    double a = z * (std::numbers::pi / 4 + 0.273 * (1 - z));
    if (steep)
        a = std::numbers::pi / 2 - a;
    if (x < 0)
        a = std::numbers::pi - a;
    return y < 0 ? -a : a;
}

// Angle of (x, y) about (cx, cy) from twelve o'clock, 0 <= angle < 2π, growing clockwise or anticlockwise.
double angleFrom(double x, double y, double cx, double cy, bool clockwise)
{
    // Screen y grows downwards, so atan2(dx, -dy) runs clockwise from twelve o'clock.
    double a = fastAtan2(x - cx, -(y - cy));
    if (!clockwise)
        a = -a;
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

// Pieces shared by the directional families: distance of (x, y) from the side an effect starts at.
enum Side { Left, Right, Top, Bottom };

void buildInto(Builder& b, int effect)
{
    const int W = b.W, H = b.H, g = b.g;
    const double cx = (W - 1) / 2.0, cy = (H - 1) / 2.0;
    const double halfW = W / 2.0, halfH = H / 2.0;
    const double radius = std::hypot(halfW, halfH);
    const int blindH = std::max(1, (H + kBlindCount - 1) / kBlindCount);
    const int blindW = std::max(1, (W + kBlindCount - 1) / kBlindCount);
    const int bandH = std::max(1, (H + kBandCount - 1) / kBandCount);
    const int bandW = std::max(1, (W + kBandCount - 1) / kBandCount);
    auto fromSide = [=](Side side, int x, int y) -> double {
        switch (side) {
        case Left: return x;
        case Right: return W - 1 - x;
        case Top: return y;
        case Bottom: return H - 1 - y;
        }
        return 0;
    };
    auto sideLength = [=](Side side) { return side == Left || side == Right ? W : H; };
    // Proportional box distance: 0 at the centre, 1 at the border.
    auto boxOut = [=](int x, int y) {
        return std::max(std::abs(x - cx) / halfW, std::abs(y - cy) / halfH);
    };
    auto wipeIn = [=](int x, int y, bool horizontal) {
        return horizontal ? std::min(x, W - 1 - x) : std::min(y, H - 1 - y);
    };
    auto wipeOut = [=](int x, int y, bool horizontal) {
        return horizontal ? std::floor(std::abs(x - cx)) : std::floor(std::abs(y - cy));
    };
    // Directional random reveal: lines (or cells) turn in random order, drifting from `side`.
    auto randomDrift = [&](Side side, bool cells) {
        const int length = sideLength(side);
        b.byKey(b.stepsAlong(length), [=](int x, int y) {
            const bool across = side == Left || side == Right;
            const int cell = (across ? x : y) / g;
            const int other = cells ? (across ? y : x) / g : 0;
            const double position = double(cell * g) / length;
            const double along = (side == Right || side == Bottom) ? 1.0 - double((cell + 1) * g) / length : position;
            return std::clamp(0.55 * std::max(0.0, along) + 0.45 * random01(cell, other, side + (cells ? 7 : 3)), 0.0,
                              0.999999);
        });
    };
    // Double pass: the even bands turn in a first pass, the odd bands in a second, each pass by `distance`.
    auto doublePass = [&](bool horizontalBands, double extent, auto distance) {
        b.byDistance(2 * extent, [=](int x, int y) {
            const int band = horizontalBands ? y / bandH : x / bandW;
            return distance(x, y) + (band % 2) * extent;
        });
    };
    auto blocks = [&](bool rowMajor, bool reverse) {
        const int cols = (W + g - 1) / g, rows = (H + g - 1) / g;
        const double count = double(cols) * rows;
        const int lines = rowMajor ? rows : cols;
        b.byKey(lines * kBlockStepsPerRow, [=](int x, int y) {
            int cxIdx = x / g, cyIdx = y / g;
            if (reverse) {
                cxIdx = cols - 1 - cxIdx;
                cyIdx = rows - 1 - cyIdx;
            }
            const double order = rowMajor ? double(cyIdx) * cols + cxIdx : double(cxIdx) * rows + cyIdx;
            return order / count;
        });
    };
    // Blinds that grow from slim slats at the starting side to wide ones at the far side; every slat opens
    // from its starting edge at a speed matching its width, so all close their gaps together.
    auto growingBlind = [&](Side side) {
        const int length = sideLength(side);
        std::vector<double> fraction(static_cast<std::size_t>(length));
        // Slat k is (k + 1) units wide: the units add up to kGrowingSlats·(kGrowingSlats + 1)/2.
        const double unit = 2.0 * length / (kGrowingSlats * (kGrowingSlats + 1));
        for (int at = 0, slat = 0; at < length; ++at) {
            double start = unit * slat * (slat + 1) / 2;
            while (slat + 1 < kGrowingSlats && at >= start + unit * (slat + 1)) {
                ++slat;
                start = unit * slat * (slat + 1) / 2;
            }
            fraction[std::size_t(at)] = std::min(0.999999, (at - start) / (unit * (slat + 1)));
        }
        const double widest = unit * kGrowingSlats;
        b.byDistance(widest, [=, &fraction](int x, int y) {
            return fraction[std::size_t(fromSide(side, x, y))] * widest;
        });
    };
    auto sweep = [&](double extentScale, auto angleFraction) {
        b.byKey(b.stepsAlong(int((W + H) * extentScale)), angleFraction);
    };
    const double diagonal = W + H - 1;

    switch (effect) {
    case 1: b.byDistance(W, [=](int x, int y) { return fromSide(Left, x, y); }); break;
    case 2: b.byDistance(W, [=](int x, int y) { return fromSide(Right, x, y); }); break;
    case 3: b.byDistance(H, [=](int x, int y) { return fromSide(Top, x, y); }); break;
    case 4: b.byDistance(H, [=](int x, int y) { return fromSide(Bottom, x, y); }); break;
    case 5: b.byDistance((W + 1) / 2, [=](int x, int y) { return wipeIn(x, y, true); }); break;
    case 6: b.byDistance((W + 1) / 2, [=](int x, int y) { return wipeOut(x, y, true); }); break;
    case 7: b.byDistance((H + 1) / 2, [=](int x, int y) { return wipeIn(x, y, false); }); break;
    case 8: b.byDistance((H + 1) / 2, [=](int x, int y) { return wipeOut(x, y, false); }); break;
    case 13: b.byDistance(diagonal, [=](int x, int y) { return x + y; }); break;
    case 14: b.byDistance(diagonal, [=](int x, int y) { return x + (H - 1 - y); }); break;
    case 15: b.byDistance(diagonal, [=](int x, int y) { return (W - 1 - x) + y; }); break;
    case 16: b.byDistance(diagonal, [=](int x, int y) { return (W - 1 - x) + (H - 1 - y); }); break;
    case 17: b.byDistance(diagonal / 2 + 1, [=](int x, int y) { return std::min(x + y, (W - 1 - x) + (H - 1 - y)); }); break;
    case 18: b.byDistance(diagonal / 2 + 1, [=](int x, int y) { return std::min((W - 1 - x) + y, x + (H - 1 - y)); }); break;
    case 19: b.byDistance(diagonal / 2 + 1, [=](int x, int y) { return std::abs(x + y - (W + H - 2) / 2.0); }); break;
    case 20: b.byDistance(diagonal / 2 + 1, [=](int x, int y) { return std::abs((W - 1 - x) + y - (W + H - 2) / 2.0); }); break;
    case 21: {
        const int qw = (W + 1) / 2, qh = (H + 1) / 2;
        b.byDistance(qw + qh - 1, [=](int x, int y) { return x % qw + y % qh; });
        break;
    }
    case 22: b.byDistance(std::max(halfW, halfH), [=](int x, int y) { return boxOut(x, y) * std::max(halfW, halfH) * 0.999; }); break;
    case 23: b.byDistance(std::max(halfW, halfH), [=](int x, int y) { return (1 - boxOut(x, y)) * std::max(halfW, halfH) * 0.999; }); break;
    case 26: b.byDistance(std::max(halfW, halfH), [=](int x, int y) {
                 return std::max(std::min(x, W - 1 - x) / halfW, std::min(y, H - 1 - y) / halfH) * std::max(halfW, halfH);
             });
        break;
    case 27: b.byDistance(W, [=](int x, int y) { return (y / g) % 2 ? W - 1 - x : x; }); break;
    case 28: b.byDistance(H, [=](int x, int y) { return (x / g) % 2 ? H - 1 - y : y; }); break;
    case 29: b.byDistance(2 * W, [=](int x, int y) { return (y / g) % 2 ? W + (W - 1 - x) : x; }); break;
    case 30: b.byDistance(2 * H, [=](int x, int y) { return (x / g) % 2 ? H + (H - 1 - y) : y; }); break;
    case 31:
    case 32: {
        // Lines one grain thick: the even ones from the start side, then the odd ones back from the far side.
        const bool rows = effect == 31;
        const int lines = b.stepsAlong(rows ? H : W);
        const int evens = (lines + 1) / 2;
        b.byKey(lines, [=](int x, int y) {
            const int line = (rows ? y : x) / g;
            const int order = line % 2 == 0 ? line / 2 : evens + (lines / 2 - 1 - line / 2);
            return (order + 0.5) / lines;
        });
        break;
    }
    case 33: {
        const int lines = b.stepsAlong(H);
        b.byKey(lines, [=](int, int y) { return random01(y / g, 0, 33); });
        break;
    }
    case 34: b.byDistance(blindH, [=](int, int y) { return y % blindH; }); break;
    case 35: b.byDistance(blindW, [=](int x, int) { return x % blindW; }); break;
    case 36: {
        // Each blind opens from 0 to 1 of its own width, both sets together, so the last pixel turns at the end.
        const int extent = std::max(blindH, blindW);
        auto opened = [](int at, int blind) { return blind > 1 ? double(at % blind) / (blind - 1) : 1.0; };
        b.byDistance(extent, [=](int x, int y) {
            return std::min(opened(y, blindH), opened(x, blindW)) * (extent - 1);
        });
        break;
    }
    case 37:
    case 38: {
        // A spiral band a fixed share of the picture wide, so it shows at every grain: a pixel's depth into
        // the picture (box distance from the edge, in band widths) less its turn round the centre tells
        // which winding it lies on, and it turns when the sweep reaches it on that winding.
        const bool inwards = effect == 37;
        const double deepest = std::max(1.0, (std::min(W, H) + 1) / 2.0);
        const double band = deepest / kSwirlTurns;
        const int steps = std::max((kSwirlTurns + 1) * kSwirlMinStepsPerTurn, b.stepsAlong(W + H));
        b.byKey(steps, [=](int x, int y) {
            const double depth = std::min({x, y, W - 1 - x, H - 1 - y}) / band;
            const double along = inwards ? depth : kSwirlTurns - depth;
            const double turn = angleFrom(x, y, cx, cy, inwards) / (2 * std::numbers::pi);
            const double winding = std::floor(along - turn);
            return std::clamp((winding + 1 + turn) / (kSwirlTurns + 1), 0.0, 0.999999);
        });
        break;
    }
    case 39: b.byKey(b.stepsAlong(std::max(W, H)), [=](int x, int y) { return random01(x / g, y / g, 39); }); break;
    case 40: {
        const int square = std::max(2, (std::min(W, H) + kBoardSquares - 1) / kBoardSquares);
        b.byDistance(2 * square, [=](int x, int y) { return y % square + ((x / square + y / square) % 2) * square; });
        break;
    }
    case 41: b.byDistance(H, [=](int x, int y) { return x < halfW ? y : H - 1 - y; }); break;
    case 42: b.byDistance(W, [=](int x, int y) { return y < halfH ? x : W - 1 - x; }); break;
    case 43: {
        // Random blocks in one quarter, mirrored into the other three.
        const int qw = (W + 1) / 2, qh = (H + 1) / 2;
        b.byKey(b.stepsAlong(std::max(qw, qh)), [=](int x, int y) {
            return random01(std::min(x, W - 1 - x) / g, std::min(y, H - 1 - y) / g, 43);
        });
        break;
    }
    // The cross fills the picture once its arms span the shorter side.
    case 44: b.byDistance((std::min(W, H) + 1) / 2, [=](int x, int y) { return std::min(wipeOut(x, y, true), wipeOut(x, y, false)); }); break;
    case 45: b.byDistance((std::min(W, H) + 1) / 2, [=](int x, int y) { return std::min(wipeIn(x, y, true), wipeIn(x, y, false)); }); break;
    case 50: {
        // Drips: columns one grain wide run down from the top, each starting a little later than the next.
        b.byDistance(H * 1.5, [=](int x, int y) { return y + random01(x / g, 0, 50) * H * 0.5; });
        break;
    }
    case 56: b.byDistance(H + halfW, [=](int x, int y) { return (H - 1 - y) + std::abs(x - cx); }); break;
    case 57: b.byDistance(H + halfW, [=](int x, int y) { return y + std::abs(x - cx); }); break;
    case 58: b.byDistance(W + halfH, [=](int x, int y) { return (W - 1 - x) + std::abs(y - cy); }); break;
    case 59: b.byDistance(W + halfH, [=](int x, int y) { return x + std::abs(y - cy); }); break;
    case 60: randomDrift(Bottom, false); break;
    case 61: randomDrift(Top, false); break;
    case 62: randomDrift(Right, false); break;
    case 63: randomDrift(Left, false); break;
    case 64: randomDrift(Bottom, true); break;
    case 65: randomDrift(Top, true); break;
    case 66: randomDrift(Right, true); break;
    case 67: randomDrift(Left, true); break;
    case 68: sweep(1.0, [=](int x, int y) { return angleFrom(x, y, cx, cy, true) / (2 * std::numbers::pi); }); break;
    case 69: sweep(1.0, [=](int x, int y) { return angleFrom(x, y, cx, cy, false) / (2 * std::numbers::pi); }); break;
    case 70: sweep(0.5, [=](int x, int y) { return fastAtan2(H - y - 0.5, x - cx) / std::numbers::pi * 0.999999; }); break;
    case 71: sweep(0.5, [=](int x, int y) { return fastAtan2(H - y - 0.5, cx - x) / std::numbers::pi * 0.999999; }); break;
    case 72: b.byDistance(radius, [=](int x, int y) {
                 return std::min(std::hypot(x + 0.5, y - cy), std::hypot(W - 0.5 - x, y - cy));
             });
        break;
    case 73: // the reverse of 72: the old picture shrinks into two half discs on the left and right sides
        b.byDistance(radius, [=](int x, int y) {
            return radius - std::min(std::hypot(x + 0.5, y - cy), std::hypot(W - 0.5 - x, y - cy));
        });
        break;
    case 74: sweep(0.5, [=](int x, int y) {
                 const double a = angleFrom(x, y, cx, cy, true);
                 return (a >= std::numbers::pi ? a - std::numbers::pi : a) / std::numbers::pi;
             });
        break;
    case 75: b.byDistance(radius, [=](int x, int y) {
                 return std::hypot(std::min(x + 0.5, W - 0.5 - x), std::min(y + 0.5, H - 0.5 - y));
             });
        break;
    case 90: blocks(true, false); break;
    case 91: blocks(true, true); break;
    case 92: blocks(false, false); break;
    case 93: blocks(false, true); break;
    case 94: growingBlind(Top); break;
    case 95: growingBlind(Bottom); break;
    case 96: growingBlind(Left); break;
    case 97: growingBlind(Right); break;
    case 102: doublePass(true, W, [=](int x, int y) { return fromSide(Right, x, y); }); break;
    case 103: doublePass(true, W, [=](int x, int y) { return fromSide(Left, x, y); }); break;
    case 104: doublePass(false, H, [=](int x, int y) { return fromSide(Top, x, y); }); break;
    case 105: doublePass(false, H, [=](int x, int y) { return fromSide(Bottom, x, y); }); break;
    case 106: doublePass(true, (W + 1) / 2, [=](int x, int y) { return wipeIn(x, y, true); }); break;
    case 107: doublePass(true, (W + 1) / 2, [=](int x, int y) { return wipeOut(x, y, true); }); break;
    case 108: doublePass(false, (H + 1) / 2, [=](int x, int y) { return wipeIn(x, y, false); }); break;
    case 109: doublePass(false, (H + 1) / 2, [=](int x, int y) { return wipeOut(x, y, false); }); break;
    case 110: doublePass(true, std::max(halfW, halfH), [=](int x, int y) { return (1 - boxOut(x, y)) * std::max(halfW, halfH) * 0.999; }); break;
    case 111: doublePass(true, std::max(halfW, halfH), [=](int x, int y) { return boxOut(x, y) * std::max(halfW, halfH) * 0.999; }); break;
    default: break;
    }
}

void summarize(RankMap& map)
{
    const int chunks = (map.width + kChunkPx - 1) / kChunkPx;
    map.chunkMin.resize(std::size_t(chunks) * map.height);
    map.chunkMax.resize(map.chunkMin.size());
    for (int y = 0; y < map.height; ++y) {
        const std::uint16_t* r = &map.rank[std::size_t(y) * map.width];
        for (int c = 0; c < chunks; ++c) {
            const int x0 = c * kChunkPx, x1 = std::min(map.width, x0 + kChunkPx);
            const auto [lo, hi] = std::minmax_element(r + x0, r + x1);
            map.chunkMin[std::size_t(y) * chunks + c] = *lo;
            map.chunkMax[std::size_t(y) * chunks + c] = *hi;
        }
    }
}

struct CacheKey {
    int effect;
    QSize size;
    int grain;
    bool operator==(const CacheKey&) const = default;
};

// Branch-free so the compiler turns it into vector selects.
void selectPixels(Px* __restrict d, const Px* __restrict a, const Px* __restrict b,
                  const std::uint16_t* __restrict r, int count, std::uint16_t k)
{
    for (int i = 0; i < count; ++i) {
        const Px takeNew = Px(0) - Px(r[i] <= k);
        d[i] = (b[i] & takeNew) | (a[i] & ~takeNew);
    }
}

QMutex cacheMutex;
std::deque<std::pair<CacheKey, std::shared_ptr<RankMap>>> cache;

// The buffer of the map the next insertion would evict, when nobody holds it any more and it fits:
// reusing it spares faulting in fresh pages for every run.
std::unique_ptr<std::uint16_t[]> recycledBuffer(QSize size)
{
    if (cache.size() < kCachedMaps)
        return nullptr;
    auto& [key, map] = cache.back();
    if (map.use_count() != 1 || pixelCount(key.size) != pixelCount(size))
        return nullptr;
    std::unique_ptr<std::uint16_t[]> buffer = std::move(map->rank);
    cache.pop_back();
    return buffer;
}

} // namespace

bool isMaskEffect(int effect)
{
    switch (effect) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23:
    case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 36:
    case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 50:
    case 56: case 57: case 58: case 59: case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 67:
    case 68: case 69: case 70: case 71: case 72: case 73: case 74: case 75:
    case 90: case 91: case 92: case 93: case 94: case 95: case 96: case 97:
    case 102: case 103: case 104: case 105: case 106: case 107: case 108: case 109: case 110: case 111:
        return true;
    default:
        return false;
    }
}

std::shared_ptr<const RankMap> rankMap(int effect, QSize size, int grain)
{
    const CacheKey key{effect, size, grain};
    std::unique_ptr<std::uint16_t[]> recycled;
    {
        QMutexLocker lock(&cacheMutex);
        for (const auto& [k, map] : cache)
            if (k == key)
                return map;
        recycled = recycledBuffer(size);
    }
    Builder builder(size, std::max(1, grain), std::move(recycled));
    buildInto(builder, effect);
    summarize(builder.map);
    auto map = std::make_shared<RankMap>(std::move(builder.map));
    QMutexLocker lock(&cacheMutex);
    cache.emplace_front(key, map);
    if (cache.size() > kCachedMaps)
        cache.pop_back();
    return map;
}

void compose(QImage& out, const RankMap& map, const QImage& from, const QImage& to, int step)
{
    const int W = map.width;
    const int chunks = (W + kChunkPx - 1) / kChunkPx;
    const std::uint16_t k = std::uint16_t(std::clamp(step, 0, kMaxSteps));
    enum Source { Old, New, Mixed };
    for (int y = 0; y < map.height; ++y) {
        const Px* a = pixels::row(from, y);
        const Px* b = pixels::row(to, y);
        Px* d = pixels::row(out, y);
        const std::uint16_t* r = &map.rank[std::size_t(y) * W];
        const std::uint16_t* lo = &map.chunkMin[std::size_t(y) * chunks];
        const std::uint16_t* hi = &map.chunkMax[std::size_t(y) * chunks];
        // Runs of whole chunks from one picture become one memcpy; mixed chunks choose pixel by pixel.
        int runStart = 0;
        Source runSource = Mixed;
        auto flush = [&](int end) {
            if (runSource != Mixed && end > runStart)
                std::memcpy(d + runStart, (runSource == New ? b : a) + runStart, std::size_t(end - runStart) * sizeof(Px));
        };
        for (int c = 0; c < chunks; ++c) {
            const int x0 = c * kChunkPx, x1 = std::min(W, x0 + kChunkPx);
            const Source source = hi[c] <= k ? New : lo[c] > k ? Old : Mixed;
            if (source != runSource) {
                flush(x0);
                runStart = x0;
                runSource = source;
            }
            if (source == Mixed)
                selectPixels(d + x0, a + x0, b + x0, r + x0, x1 - x0, k);
        }
        flush(W);
    }
}

} // namespace effects::mask
