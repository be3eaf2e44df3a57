/*
 * Tests the pixel-level behaviour of the effect engine. stepCount gives how many steps an effect
 * takes for a picture size and grain. composeFrame draws the frame at a given step from the old
 * and new pictures. changedRegion and composeRegionInto let a host repaint only what changed
 * between two steps. Most tests run every effect number on noise pictures that differ at every
 * pixel, so any displaced or missed pixel shows, while others probe single pixels of plain black
 * and white pictures; the planEffect tests check that a transition, dissolve passes and the main
 * effect chain into phases.
 */
#include "EffectFrames.h"
#include "EffectPlan.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <QRegion>
#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace {

using effects::composeFrame;
using effects::stepCount;

// A small default picture, wider than tall, keeps the loops over every effect fast.
const QSize kSize(48, 32);

// Noise pictures: every pixel differs between them and from its neighbours, so any difference in
// geometry shows in the frames.
QImage noise(QSize size, quint32 seed)
{
    // The generator is seeded, so each picture is the same on every run. The mask clears the low
    // bit of each colour channel and the seed's parity then sets the blue one, so pictures from
    // seeds of different parity (1 and 2, 3 and 4, ...) differ at every pixel. Alpha is always
    // opaque, so the values are valid in the premultiplied format.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, 0xff000000u | (random.generate() & 0x00fefefeu) | (seed & 1));
    return image;
}

bool isNoEffectRow(int effect)
{
    // The two rows whose run has zero steps; tests that expect motion skip them.
    return effect == int(effects::Effect::NoEffect) || effect == int(effects::Effect::NoEffect51);
}

TEST(EffectFrames, everyEffectStartsAtTheOldPictureAndEndsExactlyAtTheNewOne)
{
    // Includes one-pixel and one-line pictures, where any half or centre of a side rounds down to
    // zero.
    for (const QSize size : {kSize, QSize(37, 23), QSize(5, 3), QSize(1, 1), QSize(1, 9), QSize(9, 1)}) {
        const QImage a = noise(size, 1), b = noise(size, 2);
        for (int effect = 0; effect < effects::kEffectCount; ++effect) {
            // Grain 256 is the coarsest, and it exceeds every side of these pictures.
            for (const int grain : {1, 3, 256}) {
                SCOPED_TRACE(testing::Message()
                             << "effect " << effect << " grain " << grain << " size " << size.width());
                const int steps = stepCount(effect, size, grain);
                // A no-effect row has no steps, so even step 0 already shows the new picture.
                if (isNoEffectRow(effect)) {
                    EXPECT_EQ(steps, 0);
                    EXPECT_EQ(composeFrame(effect, a, b, 0, grain), b);
                    continue;
                }
                // ASSERT rather than EXPECT, because with zero steps the start and end checks
                // below would demand that one frame equal both pictures.
                ASSERT_GE(steps, 1);
                EXPECT_EQ(composeFrame(effect, a, b, 0, grain), a);
                EXPECT_EQ(composeFrame(effect, a, b, steps, grain), b);
                // Steps past the end clamp to the final frame.
                EXPECT_EQ(composeFrame(effect, a, b, steps + 7, grain), b);
            }
        }
    }
}

TEST(EffectFrames, everyEffectAnimatesDifferentlyFromEveryOther)
{
    const QImage a = noise(kSize, 3), b = noise(kSize, 4);
    constexpr int kGrain = 2;
    // Three frames per effect, taken at fixed fractions of its own run.
    std::vector<std::vector<QImage>> runs(effects::kEffectCount);
    for (int effect = 0; effect < effects::kEffectCount; ++effect) {
        const int steps = stepCount(effect, kSize, kGrain);
        // Fractions off the round numbers: a row-by-row effect may match a wipe at the moment a row completes.
        for (const double fraction : {0.3, 0.55, 0.8})
            runs[effect].push_back(composeFrame(effect, a, b, int(steps * fraction), kGrain));
    }
    // Each pair is compared once. Whole three-frame vectors are compared, so two effects count as
    // different if any one of their frames differs.
    for (int first = 0; first < effects::kEffectCount; ++first) {
        if (isNoEffectRow(first))
            continue;
        // Index 1 is the 55 % frame, which must show part of both pictures.
        EXPECT_NE(runs[first][1], a) << "effect " << first << " shows nothing half way";
        EXPECT_NE(runs[first][1], b) << "effect " << first << " is done half way";
        for (int second = first + 1; second < effects::kEffectCount; ++second) {
            if (!isNoEffectRow(second)) {
                EXPECT_NE(runs[first], runs[second]) << "effects " << first << " and " << second << " look alike";
            }
        }
    }
}

TEST(EffectFrames, settingsOutsideTheirRangesStillGiveSoundFrames)
{
    const QImage a = noise(kSize, 11), b = noise(kSize, 12);
    // The widest possible wand is used, to show that extreme settings still leave the end frames
    // exact.
    effects::FrameStyle wild;
    wild.wandEnabled = true;
    wild.wandWidth = std::numeric_limits<int>::max();
    // Effect numbers from three below to three above the valid range.
    for (int effect = -3; effect < effects::kEffectCount + 3; ++effect) {
        for (const int grain : {std::numeric_limits<int>::min(), -7, 0, 100000, std::numeric_limits<int>::max()}) {
            SCOPED_TRACE(testing::Message() << "effect " << effect << " grain " << grain);
            const int steps = stepCount(effect, kSize, grain);
            // A grain below 1 counts as one pixel; one beyond the picture's size as the coarsest grain.
            EXPECT_EQ(steps, stepCount(effect, kSize, grain < 1 ? 1 : 256));
            // A step of INT_MAX must still land on the new picture, for out-of-range effects as
            // for valid ones.
            EXPECT_EQ(composeFrame(effect, a, b, std::numeric_limits<int>::max(), grain, wild), b);
            EXPECT_EQ(composeFrame(effect, a, b, steps, grain, wild), b);
        }
        // Only valid effects that move have an old-picture start frame to check.
        if (effect >= 0 && effect < effects::kEffectCount && !isNoEffectRow(effect)) {
            const int steps = stepCount(effect, kSize, 1);
            // A step of INT_MIN clamps to the start frame.
            EXPECT_EQ(composeFrame(effect, a, b, std::numeric_limits<int>::min(), 1, wild), a);
            EXPECT_EQ(composeFrame(effect, a, b, steps / 2, 1, wild).size(), kSize);
        }
    }
}

TEST(EffectFrames, stepCountFollowsTheGrain)
{
    // A left-to-right wipe moves exactly one grain per step.
    EXPECT_EQ(stepCount(1, QSize(1920, 1080), 1), 1920);
    // 1920 / 8 = 240 exactly; 1920 / 256 = 7.5 is rounded up to 8 on the next line, so a partial
    // last grain still gets its own step.
    EXPECT_EQ(stepCount(1, QSize(1920, 1080), 8), 240);
    EXPECT_EQ(stepCount(1, QSize(1920, 1080), 256), 8);
    // Effect 3 runs top to bottom, so it is measured along the 1080 height: 1080 / 10 = 108.
    EXPECT_EQ(stepCount(3, QSize(1920, 1080), 10), 108);
    for (int effect = 0; effect < effects::kEffectCount; ++effect) {
        if (isNoEffectRow(effect))
            continue;
        SCOPED_TRACE(effect);
        // On 400 by 300, every moving effect must take strictly more steps at grain 1 than at
        // grain 16, and at most 16 steps at grain 256.
        const int fine = stepCount(effect, QSize(400, 300), 1);
        const int coarse = stepCount(effect, QSize(400, 300), 16);
        const int coarsest = stepCount(effect, QSize(400, 300), 256);
        EXPECT_GT(fine, coarse);
        EXPECT_GE(coarse, coarsest);
        EXPECT_LE(coarsest, 16);
    }
}

TEST(EffectFrames, maskEffectsNeverTakeBackARevealedPixel)
{
    const QImage a(kSize, QImage::Format_ARGB32_Premultiplied), b(kSize, QImage::Format_ARGB32_Premultiplied);
    QImage black = a, white = b;
    // The checks compare against white.pixel(0, 0) as the new picture's value, since every pixel
    // of the filled image is the same.
    black.fill(Qt::black);
    white.fill(Qt::white);
    for (int effect = 0; effect < effects::kEffectCount; ++effect) {
        // Only effects of the Mask family are held to this rule; the others are skipped.
        if (effects::familyOf(effect) != effects::EffectFamily::Mask)
            continue;
        SCOPED_TRACE(effect);
        const int steps = stepCount(effect, kSize, 2);
        // previous starts as the old picture, so step 1 is unconstrained.
        QImage previous = black;
        for (int step = 1; step <= steps; ++step) {
            const QImage frame = composeFrame(effect, black, white, step, 2);
            for (int y = 0; y < kSize.height(); ++y) {
                for (int x = 0; x < kSize.width(); ++x) {
                    // Any pixel already white in the previous frame must still be white in this
                    // one.
                    if (previous.pixel(x, y) == white.pixel(0, 0)) {
                        ASSERT_EQ(frame.pixel(x, y), white.pixel(0, 0)) << "step " << step << " at " << x << "," << y;
                    }
                }
            }
            previous = frame;
        }
    }
}

// Half way through, which picture a probe pixel shows: the effects go the way their names say.
struct Probe {
    int effect;
    QPoint at;
    bool showsNew;
};

TEST(EffectFrames, effectsRevealFromTheSidesTheirNamesSay)
{
    const QSize size(100, 60);
    QImage black(size, QImage::Format_ARGB32_Premultiplied), white(size, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    white.fill(Qt::white);
    const Probe probes[] =
        {
            {1, {10, 30}, true},   {1, {90, 30}, false}, // left to right
            {2, {10, 30}, false},  {2, {90, 30}, true},   {3, {50, 5}, true},
            {3, {50, 55}, false}, // top to bottom
            {4, {50, 5}, false},   {4, {50, 55}, true},   {5, {2, 30}, true},
            {5, {50, 30}, false}, // horizontal wipe in: edges first
            {6, {2, 30}, false},   {6, {50, 30}, true},   {7, {50, 2}, true},
            {7, {50, 30}, false},  {8, {50, 2}, false},   {8, {50, 30}, true},
            {13, {2, 2}, true},    {13, {97, 57}, false}, // diagonal from the top-left corner
            {16, {2, 2}, false},   {16, {97, 57}, true},  {22, {50, 30}, true},
            {22, {1, 1}, false}, // explode: centre first
            {23, {50, 30}, false}, {23, {1, 1}, true},    {26, {1, 1}, true},
            {26, {50, 30}, false},                      // corners out
            {9, {50, 55}, true},   {9, {50, 5}, false}, // slide up: arrives from the bottom
            {10, {50, 5}, true},   {10, {50, 55}, false}, {52, {95, 30}, true},
            {52, {5, 30}, false}, // slide left: arrives from the right
            {53, {5, 30}, true},   {53, {95, 30}, false}, {25, {50, 30}, true},
            {25, {1, 1}, false},                         // zoom in: grows from the centre
            {24, {50, 30}, false}, {24, {1, 1}, true},   // zoom out: the old picture shrinks away
            {72, {50, 30}, false}, {72, {1, 30}, true},  // semicircle in: from the middles of the sides
            {73, {50, 30}, true},  {73, {1, 30}, false}, // semicircle out: from the centre to the sides
        };
    // Each probe is taken at half way with grain 1; steps / 2 rounds down.
    for (const Probe& probe : probes) {
        const int steps = stepCount(probe.effect, size, 1);
        const QImage frame = composeFrame(probe.effect, black, white, steps / 2, 1);
        // A probe shows the new picture exactly when its pixel equals white.
        EXPECT_EQ(frame.pixel(probe.at) == white.pixel(0, 0), probe.showsNew)
            << "effect " << probe.effect << " at " << probe.at.x() << "," << probe.at.y();
    }
}

// Share of the pixels of `frame` that equal those of `picture`.
double shareOf(const QImage& frame, const QImage& picture)
{
    // Pixels are compared by position, so picture must be at least as large as frame.
    int same = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            same += frame.pixel(x, y) == picture.pixel(x, y);
    return double(same) / (frame.width() * frame.height());
}

TEST(EffectFrames, noEffectIsDoneBeforeTheEndOfItsRun)
{
    // Wide and tall pictures: an effect that measures its run along the wrong side ends early on one of them.
    for (const QSize size : {QSize(90, 60), QSize(60, 90)}) {
        const QImage a = noise(size, 13), b = noise(size, 14);
        for (int effect = 0; effect < effects::kEffectCount; ++effect) {
            if (isNoEffectRow(effect))
                continue;
            // Multiplying before dividing keeps small counts from rounding to zero: 60 steps give
            // step 54.
            const int steps = stepCount(effect, size, 1);
            EXPECT_FALSE(composeFrame(effect, a, b, steps * 9 / 10, 1) == b)
                << "effect " << effect << " is done at 90 % on " << size.width() << "x" << size.height();
        }
    }
}

TEST(EffectFrames, doubleSlidesBringBothHalvesOfTheNewPictureInOverTheOldOne)
{
    const QImage a = noise(kSize, 15), b = noise(kSize, 16);
    const int W = kSize.width(), H = kSize.height();
    for (const int effect : {80, 81}) {
        SCOPED_TRACE(effect);
        const bool horizontal = effect == 80;
        // On 48 by 32: effect 80 has half = 24 and p = 6; effect 81 has half = 16 and p = 4.
        const int half = (horizontal ? W : H) / 2;
        const int p = half / 4; // a quarter of the way, one pixel per step
        const QImage frame = composeFrame(effect, a, b, p, 1);
        // Each half has come in by p of its half: with the horizontal slide, 12 of 48 columns show
        // the new picture, so 0.75 stays old.
        EXPECT_NEAR(shareOf(frame, a), 0.75, 0.01);
        // The leading edges are the inner edges of the new halves; the old picture waits in the middle.
        const QPoint firstEdge = horizontal ? QPoint(0, 5) : QPoint(5, 0);
        const QPoint secondEdge = horizontal ? QPoint(W - 1, 5) : QPoint(5, H - 1);
        const QPoint along = horizontal ? QPoint(1, 0) : QPoint(0, 1);
        // With half 24 and p 6, the left edge shows new column 18, so the left strip 0..5 holds
        // b's columns 18..23, the inner end of its left half.
        EXPECT_EQ(frame.pixel(firstEdge), b.pixel(firstEdge + along * (half - p)));
        // The right edge, column 47, shows b's column 29, so the strip 42..47 holds b's columns
        // 24..29, the inner start of its right half.
        EXPECT_EQ(frame.pixel(secondEdge), b.pixel(firstEdge + along * (half + p - 1)));
        // The column just past the left strip and the centre line still show the old picture,
        // unmoved.
        EXPECT_EQ(frame.pixel(firstEdge + along * p), a.pixel(firstEdge + along * p));
        EXPECT_EQ(frame.pixel(firstEdge + along * half), a.pixel(firstEdge + along * half));
    }
}

TEST(EffectFrames, swirlsTurnAlongASpiralAtEveryGrain)
{
    // A box implode turns whole rings one after another; along a spiral, half way through, many rings are
    // part old and part new at once.
    const QSize size(120, 80);
    QImage black(size, QImage::Format_ARGB32_Premultiplied), white(size, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    white.fill(Qt::white);
    // 40 ring depths for 120 by 80; a pixel's depth is its distance to the nearest border.
    const int depths = size.height() / 2;
    for (const int effect : {37, 38}) {
        for (const int grain : {1, 4, 32}) {
            SCOPED_TRACE(testing::Message() << "effect " << effect << " grain " << grain);
            const QImage frame = composeFrame(effect, black, white, stepCount(effect, size, grain) / 2, grain);
            std::vector<int> turned(depths), total(depths);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const int depth = std::min({x, y, size.width() - 1 - x, size.height() - 1 - y});
                    total[depth] += 1;
                    turned[depth] += frame.pixel(x, y) == white.pixel(0, 0);
                }
            int mixed = 0;
            for (int d = 0; d < depths; ++d)
                mixed += turned[d] > total[d] / 10 && turned[d] < total[d] * 9 / 10;
            // At least 6 of the 40 rings must be mixed.
            EXPECT_GE(mixed, depths / 6);
        }
    }
}

TEST(EffectFrames, pushesMoveBothPicturesAndSlidesOnlyTheNewOne)
{
    const QImage a = noise(kSize, 5), b = noise(kSize, 6);
    const int shift = 10;                                  // grain 10, one step
    const QImage push = composeFrame(54, a, b, 1, shift);  // push left
    const QImage slide = composeFrame(52, a, b, 1, shift); // slide left
    // A push shifts the old picture: frame column 0 holds old column 10, and new column 0 arrives
    // at column 38.
    EXPECT_EQ(push.pixel(0, 4), a.pixel(shift, 4));
    EXPECT_EQ(push.pixel(kSize.width() - shift, 4), b.pixel(0, 4));
    // A slide leaves the old picture where it is and lays the new one over it from the right.
    EXPECT_EQ(slide.pixel(0, 4), a.pixel(0, 4));
    EXPECT_EQ(slide.pixel(kSize.width() - shift, 4), b.pixel(0, 4));
}

TEST(EffectFrames, wandRidesOnTheLeadingEdgeOfTheFirstEightEffectsOnly)
{
    QImage black(kSize, QImage::Format_ARGB32_Premultiplied), white(kSize, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    white.fill(Qt::white);
    effects::FrameStyle wand;
    wand.wandEnabled = true;
    wand.wandWidth = 3;
    wand.wandColor = Qt::red;
    // Grain 5 times step 4 gives 20 revealed columns, 0..19.
    const QImage frame = composeFrame(1, black, white, 4, 5, wand); // 20 pixels revealed
    EXPECT_EQ(frame.pixel(19, 10), white.pixel(0, 0));
    // The wand covers wandWidth columns just ahead of the edge, 20 to 22, compared as whole
    // colours.
    for (const int x : {20, 21, 22})
        EXPECT_EQ(QColor(frame.pixel(x, 10)), QColor(Qt::red)) << x;
    EXPECT_EQ(frame.pixel(23, 10), black.pixel(0, 0));
    // At step 2, the wand must change the frame of each of effects 1 to 8, while effect 13 at step
    // 4 stays untouched.
    for (int effect = 1; effect <= 8; ++effect)
        EXPECT_NE(composeFrame(effect, black, white, 2, 5, wand), composeFrame(effect, black, white, 2, 5)) << effect;
    EXPECT_EQ(composeFrame(13, black, white, 4, 5, wand), composeFrame(13, black, white, 4, 5));
    // At the final step, no trace of the wand remains.
    EXPECT_EQ(composeFrame(1, black, white, stepCount(1, kSize, 5), 5, wand), white);
}

TEST(EffectFrames, rollsUseTheWandWidthAsTheirRoller)
{
    const QImage a = noise(kSize, 7), b = noise(kSize, 8);
    effects::FrameStyle thin, thick;
    thin.wandWidth = 1;
    thick.wandWidth = 8;
    // The two styles differ only in wandWidth and leave wandEnabled at its default, yet the rolls
    // must draw differently.
    for (int effect = 98; effect <= 101; ++effect)
        EXPECT_NE(composeFrame(effect, a, b, 5, 2, thin), composeFrame(effect, a, b, 5, 2, thick)) << effect;
}

TEST(EffectFrames, transitionStylesPaintTheirPatternsInTheForeColourOnTheBackColour)
{
    std::set<qint64> seen;
    for (int style = 0; style < effects::kTransitionStyleCount; ++style) {
        // Back colour blue, fore colour yellow: fore pixels are counted by yellow below.
        const QImage fill = effects::transitionFill(QSize(16, 16), style, Qt::blue, Qt::yellow);
        int fore = 0, back = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                (QColor(fill.pixel(x, y)) == QColor(Qt::yellow) ? fore : back) += 1;
        EXPECT_EQ(fore + back, 256);
        if (style == 0)
            EXPECT_EQ(fore, 256);
        else
            EXPECT_TRUE(fore > 0 && back > 0) << style;
        // A null fill counts as 0 and any other fill is hashed by its bytes, so the set's size
        // equals the style count only when every pattern's bytes differ.
        seen.insert(fill.cacheKey() == 0
                        ? 0
                        : qHash(QByteArray(reinterpret_cast<const char*>(fill.constBits()), fill.sizeInBytes())));
    }
    EXPECT_EQ(seen.size(), std::size_t(effects::kTransitionStyleCount));
}

TEST(EffectFrames, theTransparentColourBecomesClearAndNothingElseChanges)
{
    QImage image(4, 1, QImage::Format_RGB32);
    // Pixels 0 and 3 match the key exactly; pixel 1 differs from it by one in blue.
    image.setPixel(0, 0, qRgb(255, 0, 255));
    image.setPixel(1, 0, qRgb(255, 0, 254));
    image.setPixel(2, 0, qRgb(0, 0, 0));
    image.setPixel(3, 0, qRgb(255, 0, 255));
    const QImage masked = effects::maskTransparentColor(image, QColor(255, 0, 255));
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    // A near miss is kept as it is; only an exact match becomes clear.
    EXPECT_EQ(masked.pixel(1, 0), qRgb(255, 0, 254));
    EXPECT_EQ(masked.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(masked.pixel(3, 0)), 0);
}

TEST(EffectPlan, transitionThenDissolvePassesThenTheMainEffect)
{
    const QImage a = noise(kSize, 9), b = noise(kSize, 10);
    effects::EffectParams params;
    params.MainEffect = 1;
    params.TransitionEnabled = true;
    params.TransitionEffect = 17;
    params.TransitionStyle = 5;
    params.TransitionBackColor = 0x0000FF; // red, the lowest byte
    params.TransitionForeColor = 0xFF0000; // blue
    params.DissolveMode = 3;
    params.DissolveEffect1 = 39;
    params.DissolveEffect2 = 11; // "No Effect" in the dissolve list
    params.DissolveEffect3 = 68;
    // Five phases expected: the transition, three dissolve passes and the main effect.
    const auto phases = effects::planEffect(a, b, params);
    ASSERT_EQ(phases.size(), 5u);
    EXPECT_EQ(phases[0].effect, 17);
    EXPECT_EQ(phases[0].from, a);
    // With red in the lowest byte, back 0x0000FF is Qt::red and fore 0xFF0000 is Qt::blue, passed
    // in back-then-fore order as in the style test.
    EXPECT_EQ(phases[0].to, effects::transitionFill(kSize, 5, Qt::red, Qt::blue));
    EXPECT_EQ(phases[1].effect, 39);
    // Dissolve row 11 reads No Effect, so its pass keeps its place in the chain with zero steps.
    EXPECT_EQ(phases[2].steps, 0);
    EXPECT_EQ(phases[3].effect, 68);
    EXPECT_EQ(phases[4].effect, 1);
    EXPECT_EQ(phases[4].to, b);
    // Each phase starts from the previous phase's end, so the phases play back to back without a
    // jump.
    for (std::size_t i = 1; i < phases.size(); ++i)
        EXPECT_EQ(phases[i].from, phases[i - 1].to) << i;
    // The passes step towards the new picture.
    EXPECT_NE(phases[1].to, phases[2].to);
    EXPECT_NE(phases[3].to, b);

    params.TransitionEnabled = false;
    params.DissolveMode = 0;
    const auto plain = effects::planEffect(a, b, params);
    // With neither a transition nor dissolve passes, only the main effect remains.
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].from, a);
}

TEST(EffectPlan, aPictureTooLargeToAnimateIsShownAtOnce)
{
    QImage huge(5000, 4000, QImage::Format_ARGB32_Premultiplied);
    huge.fill(Qt::white);
    effects::EffectParams params;
    params.MainEffect = 39;
    params.TransitionEnabled = true;
    params.DissolveMode = 3;
    // The old picture is null, and the new one has 20,000,000 pixels.
    const auto phases = effects::planEffect(QImage(), huge, params);
    ASSERT_EQ(phases.size(), 1u);
    // A single zero-step phase goes straight to the new picture, dropping the transition and
    // dissolve passes.
    EXPECT_EQ(phases[0].steps, 0);
    EXPECT_EQ(phases[0].to, huge);
}

} // namespace

namespace {

// The number of pixels that differ between two frames outside `region`.
int changesOutside(const QRegion& region, const QImage& a, const QImage& b)
{
    // One flag per pixel in row-major order; every rectangle must lie inside the image, because
    // fill_n writes past the row otherwise.
    std::vector<char> inside(std::size_t(a.width()) * a.height(), 0);
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(inside.begin() + std::ptrdiff_t(y) * a.width() + r.left(), r.width(), 1);
    int outside = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            outside += !inside[std::size_t(y) * a.width() + x] && a.pixel(x, y) != b.pixel(x, y);
    return outside;
}

} // namespace

// A host composes and repaints only the changed region at each step: that region must hold every pixel that
// changed, and a frame brought forward step by step within it must be the frame composed whole.
TEST(EffectFrames, aStepComposedWithinItsChangedRegionIsTheWholeFrame)
{
    const QSize size(150, 70); // more than two chunks of a row, and bands of rows that do not divide it
    const QImage a = noise(size, 5), b = noise(size, 6);
    effects::FrameStyle wand;
    wand.wandEnabled = true;
    wand.wandWidth = 5;
    wand.wandColor = Qt::green;
    for (int effect = 0; effect < effects::kEffectCount; ++effect) {
        // Each effect runs plainly and again with a five-pixel green wand.
        for (const effects::FrameStyle& style : {effects::FrameStyle{}, wand}) {
            constexpr int kGrain = 7;
            const int steps = stepCount(effect, size, kGrain);
            SCOPED_TRACE(testing::Message() << "effect " << effect << " wand " << style.wandEnabled);
            // frame starts at step 0 and afterwards changes only inside each changed region.
            QImage frame = composeFrame(effect, a, b, 0, kGrain, style);
            QImage previous = frame;
            // Uneven strides, as a slow frame makes the animator skip steps.
            for (int shown = 0, stride = 1, step = 1; step <= steps;
                 shown = step, stride = stride % 3 + 1, step += stride) {
                // Strides cycle 1, 2, 3, so the steps run 1, 3, 6, 7, 9, 12 ... with shown
                // trailing by one stride. Zero-step rows never enter the loop.
                const QRegion changed = effects::changedRegion(effect, size, kGrain, shown, step, style);
                effects::composeRegionInto(frame, changed, effect, a, b, step, kGrain, style);
                const QImage whole = composeFrame(effect, a, b, step, kGrain, style);
                // After repainting only within the region, the frame must equal the frame composed
                // whole.
                ASSERT_EQ(frame, whole) << "step " << step;
                // The region must lie inside the picture; this is checked before changesOutside,
                // which needs it in bounds.
                ASSERT_TRUE(changed.subtracted(QRect(QPoint(0, 0), size)).isEmpty()) << "step " << step;
                // No pixel outside the region may change between the previous whole frame and this
                // one.
                ASSERT_EQ(changesOutside(changed, previous, whole), 0) << "step " << step;
                previous = whole;
            }
        }
    }
}

TEST(EffectFrames, aWipeStepChangesOnlyANarrowBandOfTheFrame)
{
    const QSize size(3840, 2160);
    constexpr int kWipe = int(effects::Effect::LeftToRight);
    // A 3840 by 2160 wipe at grain 1, stepping from 1000 to 1001.
    const QRegion changed = effects::changedRegion(kWipe, size, 1, 1000, 1001);
    // The column the edge crosses in that step is in the region over its full height.
    EXPECT_TRUE(changed.contains(QRect(1000, 0, 1, size.height())));
    // Measured in runs of pixels of a row, so a one-pixel step repaints a band a few dozen pixels wide.
    EXPECT_LE(changed.boundingRect().width(), 128);
    EXPECT_EQ(changed.boundingRect().height(), size.height());
    // Equal steps give an empty region, so nothing is repainted.
    EXPECT_TRUE(effects::changedRegion(kWipe, size, 1, 1000, 1000).isEmpty());
}
