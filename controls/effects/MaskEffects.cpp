/*
 * Builds, caches and applies rank maps: for each mask effect every pixel gets a step number
 * 1..steps at which it switches from the old picture to the new, so the frame at step k takes the
 * new pixel wherever rank <= k. A table maps effect numbers to builder functions that lay ranks
 * out either by a distance, grain pixels per step, or by a key in [0, 1). summarize() then records
 * the minimum and maximum rank of each 64-pixel chunk of each row, and of each band of rows.
 * rankMap() hands out shared maps from a mutex-guarded cache of six, building missing ones outside
 * the lock. compose() and changedRegion() read those summaries to copy whole chunks at once or to
 * bound what changes between two steps.
 */
#include "MaskEffects.h"
#include "Effect.h"
#include "PixelOps.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <numbers>

namespace effects::mask {
namespace {

using pixels::Px;

// Width of the chunks whose rank minimum and maximum are recorded; compose() copies a whole chunk
// with memcpy when all its ranks lie on one side of the step.
constexpr int kChunkPx = 64;
// Ranks are stored as std::uint16_t, so no effect may take more steps than this; byDistance widens
// its step to keep within it.
constexpr int kMaxSteps = 65535;
constexpr int kBlindCount = 10;  // venetian blinds across the picture
constexpr int kBandCount = 8;    // bands of the double-pass effects
constexpr int kBoardSquares = 8; // checkerboard squares along the shorter side
constexpr int kSwirlTurns = 3;   // windings of the swirl spiral
constexpr int kSwirlMinStepsPerTurn = 4;
constexpr int kBlockStepsPerRow = 8; // the block effects lay one row of blocks in this many steps
constexpr int kGrowingSlats = 6;
// The cache keeps at most this many maps; inserting one more drops the oldest.
constexpr std::size_t kCachedMaps = 6;

// Integer hash by alternating xor-shifts and multiplications: the same input always gives the same
// scrambled output, which is what keeps the random effects repeatable.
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
    // Dividing a 32-bit hash by 2^32 keeps the result strictly below 1, as byKey needs; a hash of
    // 2^31 gives 0.5.
    return mix(std::uint32_t(a) * 0x9e3779b1U ^ mix(std::uint32_t(b) + std::uint32_t(salt) * 0x85ebca6bU)) /
           4294967296.0;
}

// Widened to size_t before multiplying so large sizes cannot overflow int.
std::size_t pixelCount(QSize size) { return std::size_t(size.width()) * std::size_t(size.height()); }

// atan2(y, x) within 0.004 radians: ample for placing a sweep's edge, and far cheaper per pixel.
double fastAtan2(double y, double x)
{
    // Folds the point into the first octant with z = smaller/larger in [0, 1], approximates the
    // angle there, then mirrors it back by steepness and the signs of x and y; for (1, 1) z is 1
    // and the result is exactly π/4.
    const double ax = std::abs(x), ay = std::abs(y);
    // The origin has no direction; returning 0 also avoids the 0/0 below.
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
    // The raw angle lies in (−π, π]; negating flips the direction and the wrap below moves
    // negatives into [0, 2π). Example: a point straight left of the centre clockwise gives −π/2,
    // wrapped to 3π/2, nine o'clock.
    if (!clockwise)
        a = -a;
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

// The edge a directional effect starts from; randomDrift also adds it to its salt so each
// direction gets its own random order.
enum Side { Left, Right, Top, Bottom };

// The measures of the picture that the effects' geometry is drawn in, and the distances the directional
// effects share. Small and copied into every per-pixel function, so the compiler keeps it in registers.
struct Shape {
    int W;
    int H;
    // The grain, pixels per step, never below 1 as rankMap passes it.
    int g;
    // Centres on pixel centres, (W − 1) / 2: for W = 10, cx = 4.5, between columns 4 and 5.
    double cx, cy;
    double halfW, halfH;
    double halfLonger;
    // Half the picture's diagonal, the farthest any pixel lies from the centre.
    double radius;
    // Number of distinct x + y values, 0..W + H − 2, so it is the extent of the diagonal wipes.
    double diagonal;
    // Heights and widths of the ten blinds, rounded up and at least 1: H = 95 gives blindH = 10.
    int blindH, blindW;
    // Same rounding for the eight bands the double-pass effects alternate over.
    int bandH, bandW;

    // Example for 100 × 50, grain 8: cx = 49.5, cy = 24.5, halfLonger = 50, radius ≈ 55.9,
    // diagonal = 149, blindH = 5, blindW = 10, bandH = 7, bandW = 13.
    Shape(QSize size, int grain)
        : W(size.width()), H(size.height()), g(grain), cx((W - 1) / 2.0), cy((H - 1) / 2.0), halfW(W / 2.0),
          halfH(H / 2.0), halfLonger(std::max(halfW, halfH)), radius(std::hypot(halfW, halfH)), diagonal(W + H - 1),
          blindH(std::max(1, (H + kBlindCount - 1) / kBlindCount)),
          blindW(std::max(1, (W + kBlindCount - 1) / kBlindCount)),
          bandH(std::max(1, (H + kBandCount - 1) / kBandCount)), bandW(std::max(1, (W + kBandCount - 1) / kBandCount))
    {
    }

    // Distance of (x, y) from the side an effect starts at.
    double fromSide(Side side, int x, int y) const
    {
        // Runs 0 at the starting edge up to sideLength − 1 at the far edge.
        switch (side) {
        case Left: return x;
        case Right: return W - 1 - x;
        case Top: return y;
        case Bottom: return H - 1 - y;
        }
        // Reached only for a value outside the enum; keeps every path returning.
        return 0;
    }
    int sideLength(Side side) const { return side == Left || side == Right ? W : H; }
    // Proportional box distance: 0 at the centre, 1 at the border.
    double boxOut(int x, int y) const { return std::max(std::abs(x - cx) / halfW, std::abs(y - cy) / halfH); }
    // Distance to the nearer of the two edges, so both edges turn first and meet in the middle:
    // for W = 10, columns 0 and 9 give 0, columns 4 and 5 give 4.
    int wipeIn(int x, int y, bool horizontal) const
    {
        return horizontal ? std::min(x, W - 1 - x) : std::min(y, H - 1 - y);
    }
    // Whole pixels from the centre line, so the middle turns first: for W = 10, cx = 4.5, columns
    // 4 and 5 give 0 and column 0 gives 4.
    double wipeOut(int x, int y, bool horizontal) const
    {
        return horizontal ? std::floor(std::abs(x - cx)) : std::floor(std::abs(y - cy));
    }
    // Distance to the nearer of the middles of the left and right sides.
    double fromSideMiddles(int x, int y) const
    {
        // Measured from the points just outside the left edge (x = −0.5) and right edge (x = W −
        // 0.5) at mid height.
        return std::min(std::hypot(x + 0.5, y - cy), std::hypot(W - 0.5 - x, y - cy));
    }
    double clockAngle(int x, int y, bool clockwise) const { return angleFrom(x, y, cx, cy, clockwise); }
};

// Holds the picture's measures and the map being filled; each builder in the table calls exactly
// one of byDistance or byKey, which set steps and write every rank.
struct Builder {
    const Shape s;
    RankMap map;

    // `recycled` is a buffer of the same size from a map no longer needed, or null.
    Builder(QSize size, int grain, std::unique_ptr<std::uint16_t[]> recycled) : s(size, grain)
    {
        // The map is laid out row by row, rank index y × width + x, as compose() and summarize()
        // read it.
        map.width = s.W;
        map.height = s.H;
        // Left uninitialised: every effect writes every pixel.
        map.rank =
            recycled ? std::move(recycled) : std::unique_ptr<std::uint16_t[]>(new std::uint16_t[pixelCount(size)]);
    }

    // Pixels turn in the order of `d` (a distance in pixels, 0 <= d < extent), `grain` pixels per step.
    template <class Distance> void byDistance(double extent, Distance d)
    {
        const int W = s.W, H = s.H;
        // Normally grain pixels per step, but never less than extent / 65535 so the step count
        // fits the rank type. Example: extent 300, grain 8 gives perStep 8 and 38 steps; a pixel
        // at distance 16 gets rank 16 / 8 + 1 = 3.
        const double perStep = std::max<double>(s.g, extent / kMaxSteps);
        map.steps = std::max(1, int(std::ceil(extent / perStep)));
        // Multiplying by the reciprocal is much cheaper than dividing; the nudge keeps exact multiples of
        // the step from rounding down.
        const double stepsPerPixel = 1.0 / perStep;
        // Ranks start at 1, so at step 0 nothing has turned and the frame is the old picture.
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
        const int W = s.W, H = s.H;
        // Rank is floor(key × steps) + 1: with 10 steps a key of 0.37 gives rank 4, and a key just
        // under 1 gives the last step.
        map.steps = std::clamp(steps, 1, kMaxSteps);
        for (int y = 0; y < H; ++y) {
            std::uint16_t* out = &map.rank[std::size_t(y) * W];
            for (int x = 0; x < W; ++x)
                out[x] = std::uint16_t(std::clamp(int(key(x, y) * map.steps) + 1, 1, map.steps));
        }
    }

    // Number of grain-sized pieces covering `length`, rounded up: 100 pixels at grain 8 give 13.
    int stepsAlong(int length) const { return (length + s.g - 1) / s.g; }
};

// Directional random reveal: lines (or cells) turn in random order, drifting from `side`.
void randomDrift(Builder& b, const Shape& s, Side side, bool cells)
{
    // Each line or cell gets a key that is 55 % its position from the starting side and 45 % a
    // fixed random share, so the reveal drifts across while cells mingle; the clamp keeps the key
    // below 1. For side Left, length 100, grain 10, cell 3 has key 0.165 + 0.45 × random.
    const int length = s.sideLength(side);
    b.byKey(b.stepsAlong(length), [=](int x, int y) {
        const bool across = side == Left || side == Right;
        const int cell = (across ? x : y) / s.g;
        const int other = cells ? (across ? y : x) / s.g : 0;
        const double position = double(cell * s.g) / length;
        // From the right or bottom the cell's far end is measured, so the cell touching that edge
        // gets along 0 and turns first; a partial last cell can go negative, which max() below
        // lifts to 0.
        const double along = (side == Right || side == Bottom) ? 1.0 - double((cell + 1) * s.g) / length : position;
        return std::clamp(0.55 * std::max(0.0, along) + 0.45 * random01(cell, other, side + (cells ? 7 : 3)), 0.0,
                          0.999999);
    });
}

// Double pass: the even bands turn in a first pass, the odd bands in a second, each pass by `distance`.
template <class Distance>
void doublePass(Builder& b, const Shape& s, bool horizontalBands, double extent, Distance distance)
{
    // Odd bands are pushed one extent later, so over 2 × extent the even bands finish in the first
    // half and the odd ones in the second.
    b.byDistance(2 * extent, [=](int x, int y) {
        const int band = horizontalBands ? y / s.bandH : x / s.bandW;
        return distance(x, y) + (band % 2) * extent;
    });
}

void blocks(Builder& b, const Shape& s, bool rowMajor, bool reverse)
{
    // The picture is cut into grain-sized blocks, ordered row by row (or column by column), and
    // reverse flips both indices to start from the far corner. Example: 10 × 5 blocks row-major
    // take 40 steps; block (3, 2) has order 23, key 0.46, rank 19.
    const int cols = (s.W + s.g - 1) / s.g, rows = (s.H + s.g - 1) / s.g;
    const double count = double(cols) * rows;
    const int lines = rowMajor ? rows : cols;
    b.byKey(lines * kBlockStepsPerRow, [=](int x, int y) {
        int cxIdx = x / s.g, cyIdx = y / s.g;
        if (reverse) {
            cxIdx = cols - 1 - cxIdx;
            cyIdx = rows - 1 - cyIdx;
        }
        const double order = rowMajor ? double(cyIdx) * cols + cxIdx : double(cxIdx) * rows + cyIdx;
        return order / count;
    });
}

// Blinds that grow from slim slats at the starting side to wide ones at the far side; every slat opens
// from its starting edge at a speed matching its width, so all close their gaps together.
void growingBlind(Builder& b, const Shape& s, Side side)
{
    // For each position along the side, how far into its slat it lies, from 0 at the slat's start
    // to just under 1 at its end.
    const int length = s.sideLength(side);
    std::vector<double> fraction(static_cast<std::size_t>(length));
    // Slat k is (k + 1) units wide: the units add up to kGrowingSlats·(kGrowingSlats + 1)/2.
    const double unit = 2.0 * length / (kGrowingSlats * (kGrowingSlats + 1));
    // Slats only move forward as `at` grows; the last slat takes whatever rounding leaves over.
    // Example: length 210 gives unit 10, slat 1 spans 10..29, and at = 15 gives fraction 5 / 20 =
    // 0.25.
    for (int at = 0, slat = 0; at < length; ++at) {
        double start = unit * slat * (slat + 1) / 2;
        while (slat + 1 < kGrowingSlats && at >= start + unit * (slat + 1)) {
            ++slat;
            start = unit * slat * (slat + 1) / 2;
        }
        // Kept below 1 so the scaled distance below stays under the extent.
        fraction[std::size_t(at)] = std::min(0.999999, (at - start) / (unit * (slat + 1)));
    }
    // Every slat uses the widest slat's extent, so a pixel's distance is its fraction of that
    // width and all slats finish at the last step.
    const double widest = unit * kGrowingSlats;
    b.byDistance(widest,
                 [=, &fraction](int x, int y) { return fraction[std::size_t(s.fromSide(side, x, y))] * widest; });
}

template <class AngleFraction> void sweep(Builder& b, const Shape& s, double extentScale, AngleFraction angleFraction)
{
    // The angle share is the key directly; the step count grows with the picture's perimeter
    // scaled by extentScale, divided by the grain.
    b.byKey(b.stepsAlong(int((s.W + s.H) * extentScale)), angleFraction);
}

// Lines one grain thick: the even ones from the start side, then the odd ones back from the far side.
void linesBothWays(Builder& b, const Shape& s, bool rows)
{
    const int lines = b.stepsAlong(rows ? s.H : s.W);
    const int evens = (lines + 1) / 2;
    b.byKey(lines, [=](int x, int y) {
        const int line = (rows ? y : x) / s.g;
        const int order = line % 2 == 0 ? line / 2 : evens + (lines / 2 - 1 - line / 2);
        return (order + 0.5) / lines;
    });
}

// A spiral band a fixed share of the picture wide, so it shows at every grain: a pixel's depth into the
// picture (box distance from the edge, in band widths) less its turn round the centre tells which winding it
// lies on, and it turns when the sweep reaches it on that winding.
void swirl(Builder& b, const Shape& s, bool inwards)
{
    // Half the shorter side, the deepest a pixel can lie; the band is a third of it, one winding's
    // width.
    const double deepest = std::max(1.0, (std::min(s.W, s.H) + 1) / 2.0);
    const double band = deepest / kSwirlTurns;
    // At least four steps per winding plus one, so the spiral shows even at large grains.
    const int steps = std::max((kSwirlTurns + 1) * kSwirlMinStepsPerTurn, b.stepsAlong(s.W + s.H));
    b.byKey(steps, [=](int x, int y) {
        const double depth = std::min({x, y, s.W - 1 - x, s.H - 1 - y}) / band;
        const double along = inwards ? depth : kSwirlTurns - depth;
        const double turn = s.clockAngle(x, y, inwards) / (2 * std::numbers::pi);
        // The sweep reaches a pixel when its progress, in turns, equals winding + 1 + turn, out of
        // kSwirlTurns + 1 turns in all. Example: inwards, depth 1.5 bands, turn 0.25: winding 1,
        // key 2.25 / 4 = 0.5625.
        const double winding = std::floor(along - turn);
        return std::clamp((winding + 1 + turn) / (kSwirlTurns + 1), 0.0, 0.999999);
    });
}

using Build = void (*)(Builder& b, const Shape& s);

// One table row: an effect and the function that fills its rank map.
struct MaskRow {
    Effect effect;
    Build build;
};

// Every mask effect and how its rank map is laid out; an effect not listed is not a mask effect.
constexpr MaskRow kMaskRows[] = {
    {Effect::LeftToRight,
        [](Builder& b, const Shape& s) { b.byDistance(s.W, [=](int x, int y) { return s.fromSide(Left, x, y); }); }},
    {Effect::RightToLeft,
        [](Builder& b, const Shape& s) { b.byDistance(s.W, [=](int x, int y) { return s.fromSide(Right, x, y); }); }},
    {Effect::TopToBottom,
        [](Builder& b, const Shape& s) { b.byDistance(s.H, [=](int x, int y) { return s.fromSide(Top, x, y); }); }},
    {Effect::BottomToTop,
        [](Builder& b, const Shape& s) { b.byDistance(s.H, [=](int x, int y) { return s.fromSide(Bottom, x, y); }); }},
    {Effect::HorizontalWipeIn,
        [](Builder& b, const Shape& s) {
            // wipeIn ranges 0..(W − 1) / 2, so (W + 1) / 2 covers every value.
            b.byDistance((s.W + 1) / 2, [=](int x, int y) { return s.wipeIn(x, y, true); });
        }},
    {Effect::HorizontalWipeOut,
        [](Builder& b, const Shape& s) {
            // floor(|x − cx|) tops out at floor((W − 1) / 2), again within (W + 1) / 2.
            b.byDistance((s.W + 1) / 2, [=](int x, int y) { return s.wipeOut(x, y, true); });
        }},
    {Effect::VerticalWipeIn,
        [](Builder& b, const Shape& s) {
            b.byDistance((s.H + 1) / 2, [=](int x, int y) { return s.wipeIn(x, y, false); });
        }},
    {Effect::VerticalWipeOut,
        [](Builder& b, const Shape& s) {
            b.byDistance((s.H + 1) / 2, [=](int x, int y) { return s.wipeOut(x, y, false); });
        }},
    {Effect::DiagonalTLBR,
        [](Builder& b, const Shape& s) { b.byDistance(s.diagonal, [=](int x, int y) { return x + y; }); }},
    {Effect::DiagonalBLTR,
        [](Builder& b, const Shape& s) { b.byDistance(s.diagonal, [=](int x, int y) { return x + (s.H - 1 - y); }); }},
    {Effect::DiagonalTRBL,
        [](Builder& b, const Shape& s) { b.byDistance(s.diagonal, [=](int x, int y) { return (s.W - 1 - x) + y; }); }},
    {Effect::DiagonalBRTL,
        [](Builder& b, const Shape& s) {
            // Distance from the bottom-right corner in x + y steps; the front is a diagonal line
            // moving towards the top left.
            b.byDistance(s.diagonal, [=](int x, int y) { return (s.W - 1 - x) + (s.H - 1 - y); });
        }},
    {Effect::DoubleDiagTLBR,
        [](Builder& b, const Shape& s) {
            // Distance to the nearer of two opposite corners, so two diagonal fronts meet along
            // the middle after about half the diagonal.
            b.byDistance(
                s.diagonal / 2 + 1, [=](int x, int y) { return std::min(x + y, (s.W - 1 - x) + (s.H - 1 - y)); });
        }},
    {Effect::DoubleDiagTRBL,
        [](Builder& b, const Shape& s) {
            b.byDistance(
                s.diagonal / 2 + 1, [=](int x, int y) { return std::min((s.W - 1 - x) + y, x + (s.H - 1 - y)); });
        }},
    {Effect::DiagonalOutTLBR,
        [](Builder& b, const Shape& s) {
            // Distance from the middle anti-diagonal line, so the centre turns first and the two
            // fronts move out to the corners.
            b.byDistance(s.diagonal / 2 + 1, [=](int x, int y) { return std::abs(x + y - (s.W + s.H - 2) / 2.0); });
        }},
    {Effect::DiagonalOutTRBL,
        [](Builder& b, const Shape& s) {
            b.byDistance(
                s.diagonal / 2 + 1, [=](int x, int y) { return std::abs((s.W - 1 - x) + y - (s.W + s.H - 2) / 2.0); });
        }},
    {Effect::DiagonalQuad,
        [](Builder& b, const Shape& s) {
            const int qw = (s.W + 1) / 2, qh = (s.H + 1) / 2;
            // Each quarter repeats a top-left diagonal through the modulo: for W = 10, qw = 5, and
            // column 7 counts as column 2.
            b.byDistance(qw + qh - 1, [=](int x, int y) { return x % qw + y % qh; });
        }},
    {Effect::Explode,
        [](Builder& b, const Shape& s) {
            // boxOut scaled by halfLonger grows a rectangle with the picture's proportions from
            // the centre; both axes reach the border at the same step.
            b.byDistance(s.halfLonger, [=](int x, int y) { return s.boxOut(x, y) * s.halfLonger * 0.999; });
        }},
    {Effect::Implode,
        [](Builder& b, const Shape& s) {
            // The same rectangle shrinking: the border turns first and the centre last.
            b.byDistance(s.halfLonger, [=](int x, int y) { return (1 - s.boxOut(x, y)) * s.halfLonger * 0.999; });
        }},
    {Effect::CornersOut,
        [](Builder& b, const Shape& s) {
            b.byDistance(s.halfLonger, [=](int x, int y) {
                // A pixel turns early only if it is near both a left or right edge and a top or
                // bottom edge, so rectangles grow from the four corners inwards.
                return std::max(std::min(x, s.W - 1 - x) / s.halfW, std::min(y, s.H - 1 - y) / s.halfH) * s.halfLonger;
            });
        }},
    {Effect::HorizInterlace,
        [](Builder& b, const Shape& s) {
            // Grain-thick rows alternate direction: even rows wipe left to right, odd rows right
            // to left, all together.
            b.byDistance(s.W, [=](int x, int y) { return (y / s.g) % 2 ? s.W - 1 - x : x; });
        }},
    {Effect::VertInterlace,
        [](Builder& b, const Shape& s) {
            b.byDistance(s.H, [=](int x, int y) { return (x / s.g) % 2 ? s.H - 1 - y : y; });
        }},
    {Effect::HorizDoublePass2,
        [](Builder& b, const Shape& s) {
            // Even rows wipe left to right in the first half of the steps, then odd rows right to
            // left in the second.
            b.byDistance(2 * s.W, [=](int x, int y) { return (y / s.g) % 2 ? s.W + (s.W - 1 - x) : x; });
        }},
    {Effect::VertDoublePass2,
        [](Builder& b, const Shape& s) {
            b.byDistance(2 * s.H, [=](int x, int y) { return (x / s.g) % 2 ? s.H + (s.H - 1 - y) : y; });
        }},
    {Effect::HorizDoublePass, [](Builder& b, const Shape& s) { linesBothWays(b, s, true); }},
    {Effect::VertDoublePass, [](Builder& b, const Shape& s) { linesBothWays(b, s, false); }},
    {Effect::RandomLines,
        [](Builder& b, const Shape& s) {
            // One random key per grain-thick row, with as many steps as there are rows.
            b.byKey(b.stepsAlong(s.H), [=](int, int y) { return random01(y / s.g, 0, int(Effect::RandomLines)); });
        }},
    {Effect::HorizontalBlind,
        [](Builder& b, const Shape& s) { b.byDistance(s.blindH, [=](int, int y) { return y % s.blindH; }); }},
    {Effect::VerticalBlind,
        [](Builder& b, const Shape& s) { b.byDistance(s.blindW, [=](int x, int) { return x % s.blindW; }); }},
    {Effect::DoubleBlind,
        [](Builder& b, const Shape& s) {
            // Each blind opens from 0 to 1 of its own width, both sets together, so the last pixel turns at the end.
            const int extent = std::max(s.blindH, s.blindW);
            // Position within a blind mapped to 0..1; a blind one pixel wide counts as open only
            // at the end. Example: blindH = 5, y = 4 gives 1, so that row turns at the last step.
            auto opened = [](int at, int blind) { return blind > 1 ? double(at % blind) / (blind - 1) : 1.0; };
            b.byDistance(extent,
                [=](int x, int y) { return std::min(opened(y, s.blindH), opened(x, s.blindW)) * (extent - 1); });
        }},
    {Effect::SwirlIn, [](Builder& b, const Shape& s) { swirl(b, s, true); }},
    {Effect::SwirlOut, [](Builder& b, const Shape& s) { swirl(b, s, false); }},
    {Effect::RandomBlock,
        [](Builder& b, const Shape& s) {
            // Grain-sized squares in a fixed random order; the salt keeps this order apart from
            // the other random effects.
            b.byKey(b.stepsAlong(std::max(s.W, s.H)),
                [=](int x, int y) { return random01(x / s.g, y / s.g, int(Effect::RandomBlock)); });
        }},
    {Effect::Checkerboard,
        [](Builder& b, const Shape& s) {
            // Squares at least 2 pixels, about an eighth of the shorter side. Squares of one
            // colour fill top to bottom in the first half, then the others: with a shorter side of
            // 100, square = 13 and distance is y % 13 plus 13 for the odd squares.
            const int square = std::max(2, (std::min(s.W, s.H) + kBoardSquares - 1) / kBoardSquares);
            b.byDistance(
                2 * square, [=](int x, int y) { return y % square + ((x / square + y / square) % 2) * square; });
        }},
    {Effect::VertDoubleWipe,
        [](Builder& b, const Shape& s) {
            // The left half wipes downwards while the right half wipes upwards.
            b.byDistance(s.H, [=](int x, int y) { return x < s.halfW ? y : s.H - 1 - y; });
        }},
    {Effect::HorizDoubleWipe,
        [](Builder& b, const Shape& s) {
            // The top half wipes rightwards while the bottom half wipes leftwards.
            b.byDistance(s.W, [=](int x, int y) { return y < s.halfH ? x : s.W - 1 - x; });
        }},
    {Effect::Kaleidoscope,
        [](Builder& b, const Shape& s) {
            // Random blocks in one quarter, mirrored into the other three.
            const int qw = (s.W + 1) / 2, qh = (s.H + 1) / 2;
            // Coordinates mirrored into the top-left quarter, so the four mirrored cells share one
            // random key and turn together.
            b.byKey(b.stepsAlong(std::max(qw, qh)), [=](int x, int y) {
                return random01(
                    std::min(x, s.W - 1 - x) / s.g, std::min(y, s.H - 1 - y) / s.g, int(Effect::Kaleidoscope));
            });
        }},
    // The cross fills the picture once its arms span the shorter side.
    {Effect::DoubleWipeOut,
        [](Builder& b, const Shape& s) {
            // A pixel turns once either the vertical or the horizontal centre strip reaches it,
            // the nearer of the two.
            b.byDistance((std::min(s.W, s.H) + 1) / 2,
                [=](int x, int y) { return std::min(s.wipeOut(x, y, true), s.wipeOut(x, y, false)); });
        }},
    {Effect::DoubleWipeIn,
        [](Builder& b, const Shape& s) {
            // Nearest of all four edges, so a frame closes in from every side at once.
            b.byDistance((std::min(s.W, s.H) + 1) / 2,
                [=](int x, int y) { return std::min(s.wipeIn(x, y, true), s.wipeIn(x, y, false)); });
        }},
    {Effect::Drip,
        [](Builder& b, const Shape& s) {
            // Columns one grain wide run down from the top, each starting a little later than the next.
            b.byDistance(
                s.H * 1.5, [=](int x, int y) { return y + random01(x / s.g, 0, int(Effect::Drip)) * s.H * 0.5; });
        }},
    {Effect::DoubleDiagUp,
        [](Builder& b, const Shape& s) {
            // Rows count up from the bottom plus the distance from the centre column, so a
            // V-shaped front starts at the bottom middle and spreads up and out.
            b.byDistance(s.H + s.halfW, [=](int x, int y) { return (s.H - 1 - y) + std::abs(x - s.cx); });
        }},
    {Effect::DoubleDiagDown,
        [](Builder& b, const Shape& s) {
            // The same V from the top middle downwards.
            b.byDistance(s.H + s.halfW, [=](int x, int y) { return y + std::abs(x - s.cx); });
        }},
    {Effect::DoubleDiagLeft,
        [](Builder& b, const Shape& s) {
            // The same front from the middle of the right side leftwards.
            b.byDistance(s.W + s.halfH, [=](int x, int y) { return (s.W - 1 - x) + std::abs(y - s.cy); });
        }},
    {Effect::DoubleDiagRight,
        [](Builder& b, const Shape& s) {
            // The same front from the middle of the left side rightwards.
            b.byDistance(s.W + s.halfH, [=](int x, int y) { return x + std::abs(y - s.cy); });
        }},
    {Effect::RandomBarsUp, [](Builder& b, const Shape& s) { randomDrift(b, s, Bottom, false); }},
    {Effect::RandomBarsDown, [](Builder& b, const Shape& s) { randomDrift(b, s, Top, false); }},
    {Effect::RandomBarsLeft, [](Builder& b, const Shape& s) { randomDrift(b, s, Right, false); }},
    {Effect::RandomBarsRight, [](Builder& b, const Shape& s) { randomDrift(b, s, Left, false); }},
    {Effect::SparkleUp, [](Builder& b, const Shape& s) { randomDrift(b, s, Bottom, true); }},
    {Effect::SparkleDown, [](Builder& b, const Shape& s) { randomDrift(b, s, Top, true); }},
    {Effect::SparkleLeft, [](Builder& b, const Shape& s) { randomDrift(b, s, Right, true); }},
    {Effect::SparkleRight, [](Builder& b, const Shape& s) { randomDrift(b, s, Left, true); }},
    {Effect::Clockwise,
        [](Builder& b, const Shape& s) {
            // The angle from twelve o'clock as a share of a full turn, so one radius sweeps round
            // clockwise.
            sweep(b, s, 1.0, [=](int x, int y) { return s.clockAngle(x, y, true) / (2 * std::numbers::pi); });
        }},
    {Effect::Counterclockwise,
        [](Builder& b, const Shape& s) {
            sweep(b, s, 1.0, [=](int x, int y) { return s.clockAngle(x, y, false) / (2 * std::numbers::pi); });
        }},
    {Effect::SemicircleRL,
        [](Builder& b, const Shape& s) {
            // Angle about the middle of the bottom edge, from 0 on the right to π on the left, so
            // a radius sweeps over the top from right to left; the factor keeps the key below 1.
            sweep(b, s, 0.5,
                [=](int x, int y) { return fastAtan2(s.H - y - 0.5, x - s.cx) / std::numbers::pi * 0.999999; });
        }},
    {Effect::SemicircleLR,
        [](Builder& b, const Shape& s) {
            // Mirrored: x − cx becomes cx − x, so the sweep starts on the left.
            sweep(b, s, 0.5,
                [=](int x, int y) { return fastAtan2(s.H - y - 0.5, s.cx - x) / std::numbers::pi * 0.999999; });
        }},
    {Effect::SemicircleIn,
        [](Builder& b, const Shape& s) {
            // Two half discs grow from the middles of the left and right sides until they cover
            // the picture.
            b.byDistance(s.radius, [=](int x, int y) { return s.fromSideMiddles(x, y); });
        }},
    // The reverse of Semicircle In: the old picture shrinks into two half discs on the left and right sides.
    {Effect::SemicircleOut,
        [](Builder& b, const Shape& s) {
            b.byDistance(s.radius, [=](int x, int y) { return s.radius - s.fromSideMiddles(x, y); });
        }},
    {Effect::DoubleClockwise,
        [](Builder& b, const Shape& s) {
            // Angles are taken modulo π, so opposite halves sweep together: three o'clock (π/2)
            // and nine o'clock (3π/2) both give 0.5.
            sweep(b, s, 0.5, [=](int x, int y) {
                const double a = s.clockAngle(x, y, true);
                return (a >= std::numbers::pi ? a - std::numbers::pi : a) / std::numbers::pi;
            });
        }},
    {Effect::CircularQuad,
        [](Builder& b, const Shape& s) {
            b.byDistance(s.radius, [=](int x, int y) {
                // Distance to the nearest corner, measured between pixel centres, so quarter
                // circles grow from all four corners.
                return std::hypot(std::min(x + 0.5, s.W - 0.5 - x), std::min(y + 0.5, s.H - 0.5 - y));
            });
        }},
    {Effect::BlocksTopToBottom, [](Builder& b, const Shape& s) { blocks(b, s, true, false); }},
    {Effect::BlocksBottomToTop, [](Builder& b, const Shape& s) { blocks(b, s, true, true); }},
    {Effect::BlocksLeftToRight, [](Builder& b, const Shape& s) { blocks(b, s, false, false); }},
    {Effect::BlocksRightToLeft, [](Builder& b, const Shape& s) { blocks(b, s, false, true); }},
    {Effect::GrowingBlindTopToBottom, [](Builder& b, const Shape& s) { growingBlind(b, s, Top); }},
    {Effect::GrowingBlindBottomToTop, [](Builder& b, const Shape& s) { growingBlind(b, s, Bottom); }},
    {Effect::GrowingBlindLeftToRight, [](Builder& b, const Shape& s) { growingBlind(b, s, Left); }},
    {Effect::GrowingBlindRightToLeft, [](Builder& b, const Shape& s) { growingBlind(b, s, Right); }},
    {Effect::DoublePassRightToLeft,
        [](Builder& b, const Shape& s) {
            // Rows form the bands: even bands wipe from the right first, odd bands repeat the wipe
            // afterwards.
            doublePass(b, s, true, s.W, [=](int x, int y) { return s.fromSide(Right, x, y); });
        }},
    {Effect::DoublePassLeftToRight,
        [](Builder& b, const Shape& s) {
            doublePass(b, s, true, s.W, [=](int x, int y) { return s.fromSide(Left, x, y); });
        }},
    {Effect::DoublePassTopToBottom,
        [](Builder& b, const Shape& s) {
            doublePass(b, s, false, s.H, [=](int x, int y) { return s.fromSide(Top, x, y); });
        }},
    {Effect::DoublePassBottomToTop,
        [](Builder& b, const Shape& s) {
            doublePass(b, s, false, s.H, [=](int x, int y) { return s.fromSide(Bottom, x, y); });
        }},
    {Effect::DoublePassHorizWipeIn,
        [](Builder& b, const Shape& s) {
            doublePass(b, s, true, (s.W + 1) / 2, [=](int x, int y) { return s.wipeIn(x, y, true); });
        }},
    {Effect::DoublePassHorizWipeOut,
        [](Builder& b, const Shape& s) {
            doublePass(b, s, true, (s.W + 1) / 2, [=](int x, int y) { return s.wipeOut(x, y, true); });
        }},
    {Effect::DoublePassVertWipeIn,
        [](Builder& b, const Shape& s) {
            doublePass(b, s, false, (s.H + 1) / 2, [=](int x, int y) { return s.wipeIn(x, y, false); });
        }},
    {Effect::DoublePassVertWipeOut,
        [](Builder& b, const Shape& s) {
            doublePass(b, s, false, (s.H + 1) / 2, [=](int x, int y) { return s.wipeOut(x, y, false); });
        }},
    {Effect::DoublePassImplode,
        [](Builder& b, const Shape& s) {
            doublePass(
                b, s, true, s.halfLonger, [=](int x, int y) { return (1 - s.boxOut(x, y)) * s.halfLonger * 0.999; });
        }},
    {Effect::DoublePassExplode,
        [](Builder& b, const Shape& s) {
            doublePass(b, s, true, s.halfLonger, [=](int x, int y) { return s.boxOut(x, y) * s.halfLonger * 0.999; });
        }},
};

// The builder of each effect number, null for the effects of other families.
constexpr auto kBuilders = [] {
    // Built at compile time: every slot starts null and only the rows of kMaskRows fill theirs, so
    // a lookup by number needs no search.
    std::array<Build, kEffectCount> byNumber{};
    for (const MaskRow& row : kMaskRows)
        byNumber[std::size_t(row.effect)] = row.build;
    return byNumber;
}();

void summarize(RankMap& map)
{
    // Per row, the lowest and highest rank in each 64-pixel chunk; the last chunk may be narrower.
    // Example: width 130 gives 3 chunks, the last 2 pixels wide.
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
    const int bands = (map.height + kRegionBandRows - 1) / kRegionBandRows;
    // Minimum starts at the largest value and maximum at 0, so the first row of each band sets
    // them and later rows only tighten them.
    map.bandMin.assign(std::size_t(bands) * chunks, std::numeric_limits<std::uint16_t>::max());
    map.bandMax.assign(map.bandMin.size(), 0);
    for (int y = 0; y < map.height; ++y) {
        const std::size_t band = std::size_t(y / kRegionBandRows) * chunks;
        for (int c = 0; c < chunks; ++c) {
            map.bandMin[band + c] = std::min(map.bandMin[band + c], map.chunkMin[std::size_t(y) * chunks + c]);
            map.bandMax[band + c] = std::max(map.bandMax[band + c], map.chunkMax[std::size_t(y) * chunks + c]);
        }
    }
}

// A rank map depends only on these three values.
struct CacheKey {
    int effect;
    QSize size;
    int grain;
    bool operator==(const CacheKey&) const = default;
};

// Branch-free so the compiler turns it into vector selects.
void selectPixels(Px* __restrict d, const Px* __restrict a, const Px* __restrict b, const std::uint16_t* __restrict r,
                  int count, std::uint16_t k)
{
    for (int i = 0; i < count; ++i) {
        // 0 minus 1 sets every bit, so the mask is all ones where the pixel has turned (rank <=
        // step) and all zeros otherwise.
        const Px takeNew = Px(0) - Px(r[i] <= k);
        d[i] = (b[i] & takeNew) | (a[i] & ~takeNew);
    }
}

// Guards the cache; maps themselves are built outside the lock.
QMutex cacheMutex;
// Newest at the front, oldest at the back, where eviction happens.
std::deque<std::pair<CacheKey, std::shared_ptr<RankMap>>> cache;

// The buffer of the map the next insertion would evict, when nobody holds it any more and it fits:
// reusing it spares faulting in fresh pages for every run.
std::unique_ptr<std::uint16_t[]> recycledBuffer(QSize size)
{
    // Only a full cache evicts on insertion, so only then is there a buffer to take.
    if (cache.size() < kCachedMaps)
        return nullptr;
    auto& [key, map] = cache.back();
    // A use count of 1 means only the cache still holds the map; equal pixel counts suffice
    // because the buffer is one flat array.
    if (map.use_count() != 1 || pixelCount(key.size) != pixelCount(size))
        return nullptr;
    // The entry is removed now, so the insertion that follows brings the cache back to its limit
    // instead of evicting again.
    std::unique_ptr<std::uint16_t[]> buffer = std::move(map->rank);
    cache.pop_back();
    return buffer;
}

} // namespace

// The range check comes first so kBuilders is never indexed outside its bounds.
bool isMaskEffect(int effect) { return effect >= 0 && effect < kEffectCount && kBuilders[std::size_t(effect)]; }

// A cache hit is returned without being moved to the front, so eviction follows insertion order,
// not use.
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
    // Grain is raised to 1 here so the builders never divide by zero; the cache key keeps the
    // grain as passed.
    Builder builder(size, std::max(1, grain), std::move(recycled));
    if (isMaskEffect(effect))
        kBuilders[std::size_t(effect)](builder, builder.s);
    summarize(builder.map);
    // The finished map is moved, not copied, into shared ownership, so callers keep it alive even
    // after eviction.
    auto map = std::make_shared<RankMap>(std::move(builder.map));
    QMutexLocker lock(&cacheMutex);
    cache.emplace_front(key, map);
    // Drops the oldest map; callers still holding it keep their copy through the shared pointer.
    if (cache.size() > kCachedMaps)
        cache.pop_back();
    return map;
}

// `out`, `from` and `to` must have the map's size. Chunks are written whole even where `area`
// starts or ends inside one; those pixels receive the same value the frame at `step` has.
void compose(QImage& out, const RankMap& map, const QImage& from, const QImage& to, int step, QRect area)
{
    area &= QRect(0, 0, map.width, map.height);
    if (area.isEmpty())
        return;
    const int W = map.width;
    const int chunks = (W + kChunkPx - 1) / kChunkPx;
    const int firstChunk = area.left() / kChunkPx, endChunk = area.right() / kChunkPx + 1;
    // Clamped into the rank type; step 0 leaves every pixel old since ranks start at 1.
    const std::uint16_t k = std::uint16_t(std::clamp(step, 0, kMaxSteps));
    enum Source { Old, New, Mixed };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const Px* a = pixels::row(from, y);
        const Px* b = pixels::row(to, y);
        Px* d = pixels::row(out, y);
        const std::uint16_t* r = &map.rank[std::size_t(y) * W];
        const std::uint16_t* lo = &map.chunkMin[std::size_t(y) * chunks];
        const std::uint16_t* hi = &map.chunkMax[std::size_t(y) * chunks];
        // Runs of whole chunks from one picture become one memcpy; mixed chunks choose pixel by pixel.
        int runStart = firstChunk * kChunkPx;
        Source runSource = Mixed;
        auto flush = [&](int end) {
            if (runSource != Mixed && end > runStart)
                std::memcpy(d + runStart, (runSource == New ? b : a) + runStart,
                            std::size_t(end - runStart) * sizeof(Px));
        };
        for (int c = firstChunk; c < endChunk; ++c) {
            const int x0 = c * kChunkPx, x1 = std::min(W, x0 + kChunkPx);
            // Example: a chunk with ranks 3..9 is New at step 9, Old at step 2 and Mixed at step
            // 5.
            const Source source = hi[c] <= k ? New : lo[c] > k ? Old : Mixed;
            if (source != runSource) {
                flush(x0);
                runStart = x0;
                runSource = source;
            }
            if (source == Mixed)
                selectPixels(d + x0, a + x0, b + x0, r + x0, x1 - x0, k);
        }
        // Copies the last run; the end is clipped to the width because the last chunk may be
        // narrow.
        flush(std::min(W, endChunk * kChunkPx));
    }
}

// A pixel differs between the two steps when its rank lies in (first, last]; a band's chunk is
// kept when its ranks overlap that range. Example: first 3, last 7, ranks 8..12 give min 8 > 7, so
// the chunk is skipped.
QRegion changedRegion(const RankMap& map, int fromStep, int toStep)
{
    const int first = std::min(fromStep, toStep), last = std::max(fromStep, toStep);
    // Equal steps or an empty map mean no change at all.
    if (first == last || map.width <= 0)
        return {};
    const int chunks = (map.width + kChunkPx - 1) / kChunkPx;
    std::vector<char> turns(static_cast<std::size_t>(chunks));
    std::vector<QRect> rects;
    std::size_t previousBand = 0; // index of the previous band's first rectangle
    for (int y0 = 0; y0 < map.height; y0 += kRegionBandRows) {
        const int y1 = std::min(map.height, y0 + kRegionBandRows);
        const std::uint16_t* lo = &map.bandMin[std::size_t(y0 / kRegionBandRows) * chunks];
        const std::uint16_t* hi = &map.bandMax[std::size_t(y0 / kRegionBandRows) * chunks];
        for (int c = 0; c < chunks; ++c)
            turns[std::size_t(c)] = char(hi[c] > first && lo[c] <= last);
        const std::size_t bandStart = rects.size();
        // Neighbouring chunks that turn merge into one rectangle per run.
        for (int c = 0; c < chunks;) {
            if (!turns[std::size_t(c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < chunks && turns[std::size_t(end)])
                ++end;
            const int x0 = c * kChunkPx;
            rects.emplace_back(x0, y0, std::min(map.width, end * kChunkPx) - x0, y1 - y0);
            c = end;
        }
        // A band cut like the one above it widens that one's rectangles instead of adding its own.
        const std::size_t count = rects.size() - bandStart;
        // The bands match only if they have the same number of rectangles, touch vertically and
        // every rectangle has the same left edge and width.
        const bool sameCuts =
            count > 0 && bandStart - previousBand == count && rects[previousBand].bottom() + 1 == y0 &&
            std::equal(rects.begin() + std::ptrdiff_t(bandStart), rects.end(),
                       rects.begin() + std::ptrdiff_t(previousBand),
                       [](const QRect& a, const QRect& b) { return a.left() == b.left() && a.width() == b.width(); });
        if (sameCuts) {
            // Stretches the previous band's rectangles down over this band and drops this band's
            // own.
            for (std::size_t i = previousBand; i < bandStart; ++i)
                rects[i].setBottom(y1 - 1);
            rects.resize(bandStart);
        } else if (count > 0) {
            // A band without rectangles leaves previousBand alone; the next band then fails the
            // touching check, since the rows between them are not covered.
            previousBand = bandStart;
        }
    }
    QRegion region;
    // The rectangles are sorted top to bottom and left to right and never overlap, the form
    // setRects takes.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace effects::mask
