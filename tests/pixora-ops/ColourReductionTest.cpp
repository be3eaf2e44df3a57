/*
 * Checks pixora's colour reduction: reduceColours with each palette code and each dither code, and
 * NearestColour and adaptivePalette on their own. Most tests build small pictures with the
 * PixelGrid helpers and pass them through reduced(). They compare whole pixel rows exactly where
 * the result can be worked out by hand. The larger pictures are judged by their mean colour, their
 * PSNR or the palette size instead. The random tests use fixed seeds, so every run sees the same
 * palettes and pictures.
 */
#include "ColourReduction.h"
#include "AdaptivePalette.h"
#include "Dither.h"
#include "NearestColour.h"
#include "PixelGrid.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cmath>
#include <set>

namespace {

using pixora::reduceColours;

// Returns the image even when a failure code comes back: EXPECT_EQ records the failure but lets
// the caller go on to compare pixels.
QImage reduced(const QImage& image, int palette, int dither)
{
    pixora::ReducedPicture result = reduceColours(image, palette, dither);
    EXPECT_EQ(result.failure, pixora::ReducedPicture::kNoFailure);
    return result.image;
}

// The answer is checked against a brute-force scan, which keeps the first of equally near entries
// because it compares with a strict <. So find must also return the lowest index on a tie.
TEST(NearestColour, AgreesWithASearchThroughTheWholePalette)
{
    QRandomGenerator random(7);
    for (int round = 0; round < 20; ++round) {
        // Palettes of every size, with repeated entries and clusters, so that ties and crowded cells occur.
        const int size = 1 + int(random.bounded(256));
        QList<QRgb> palette;
        for (int i = 0; i < size; ++i) {
            // Odd rounds spread entries over 0..255; even rounds crowd them into 0..23, so many
            // entries lie close together.
            const int spread = round % 2 ? 256 : 24;
            palette.append(qRgb(int(random.bounded(spread)), int(random.bounded(spread)), int(random.bounded(spread))));
            // Every 17th entry is appended twice, so exact duplicates occur and the tie rule is
            // exercised.
            if (i % 17 == 0)
                palette.append(palette.back());
        }
        // The duplicates can push the list past 256 entries: a size of 256 gives 256 + 16 = 272.
        // mid trims it back to 256.
        palette = palette.mid(0, 256);
        pixora::NearestColour nearest(palette);
        for (int i = 0; i < 5000; ++i) {
            const int r = int(random.bounded(256)), g = int(random.bounded(256)), b = int(random.bounded(256));
            // The largest possible squared distance is 3·255² = 195075, so the first palette entry
            // always replaces INT_MAX.
            int best = 0, bestDistance = INT_MAX;
            for (int j = 0; j < palette.size(); ++j) {
                const int dr = r - qRed(palette[j]), dg = g - qGreen(palette[j]), db = b - qBlue(palette[j]);
                if (dr * dr + dg * dg + db * db < bestDistance) {
                    bestDistance = dr * dr + dg * dg + db * db;
                    best = j;
                }
            }
            // A hint, right or wrong, only speeds the search up.
            const int hint = i % 3 == 0 ? -1 : int(random.bounded(int(palette.size())));
            ASSERT_EQ(nearest.find(r, g, b, hint), best) << r << "," << g << "," << b << " palette size " << size;
        }
    }
}

// Entry index = 36·red level + 6·green level + blue level, and each level step is 51. For example,
// 215 = 5·36 + 5·6 + 5 gives white.
TEST(FixedPalette, IsTheUniformSixLevelCube)
{
    const QList<QRgb> palette = pixora::fixedPalette();
    ASSERT_EQ(palette.size(), 216);
    EXPECT_EQ(palette[0], qRgb(0, 0, 0));
    EXPECT_EQ(palette[1], qRgb(0, 0, 51));
    EXPECT_EQ(palette[6], qRgb(0, 51, 0));
    EXPECT_EQ(palette[36], qRgb(51, 0, 0));
    EXPECT_EQ(palette[215], qRgb(255, 255, 255));
}

TEST(FixedPalette, WithoutDitheringEachPixelTakesItsNearestLevel)
{
    const QImage image =
        imageFromRows({{qRgb(25, 26, 0), qRgb(77, 76, 255)}, {qRgb(200, 130, 128), qRgb(1, 254, 153)}});
    const QImage result = reduced(image, pixora::kPaletteFixed, pixora::kDitherNone);
    EXPECT_EQ(result.format(), QImage::Format_Indexed8);
    EXPECT_EQ(result.colorCount(), 216);
    // Each channel goes to the nearer multiple of 51: 25 → 0 but 26 → 51; 77 → 102 but 76 → 51;
    // 130 and 128 → 153; 254 → 255.
    const PixelRows expected = {{qRgb(0, 51, 0), qRgb(102, 51, 255)}, {qRgb(204, 153, 153), qRgb(0, 255, 153)}};
    EXPECT_EQ(rowsFromImage(result), expected);
}

TEST(FloydSteinberg, DiffusesErrorAlongSerpentineRows)
{
    // Worked by hand on the grey diagonal of the cube: errors in sixteenths, 7 ahead, 3 / 5 / 1 on the next row,
    // the second row walked right to left. Walking it left to right would give 51 51 0 0 below.
    const QImage image = imageFromRows(greyRows({{70, 80, 80, 70}, {60, 20, 30, 20}}));
    const QImage result = reduced(image, pixora::kPaletteFixed, pixora::kDitherFloydSteinberg);
    EXPECT_EQ(rowsFromImage(result), greyRows({{51, 102, 51, 102}, {51, 0, 51, 0}}));
}

TEST(FloydSteinberg, KeepsTheAverageOfAFlatArea)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(qRgb(25, 127, 230));
    const QImage result = reduced(image, pixora::kPaletteFixed, pixora::kDitherFloydSteinberg);
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = result.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    // 1024 is the 32×32 pixel count. None of 25, 127 or 230 is a cube level, yet the diffused
    // mixture must average within one level of each.
    EXPECT_NEAR(sum[0] / 1024, 25, 1.0);
    EXPECT_NEAR(sum[1] / 1024, 127, 1.0);
    EXPECT_NEAR(sum[2] / 1024, 230, 1.0);
}

TEST(OrderedDither, FollowsTheBayerThresholds)
{
    // Grey 25 lies just under halfway from the cube's 0 to 51: the 31 cells of the 8×8 Bayer matrix with the
    // thresholds 33..63 lift it to 51, so the tile averages 24.7.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(grey(25));
    const QImage result = reduced(image, pixora::kPaletteFixed, pixora::kDitherOrdered);
    const PixelRows expectedTopRows = greyRows({{0, 0, 0, 51, 0, 51, 0, 51}, {51, 0, 51, 0, 51, 0, 51, 0}});
    const PixelRows rows = rowsFromImage(result);
    EXPECT_EQ(PixelRows(rows.begin(), rows.begin() + 2), expectedTopRows);
    int raised = 0;
    for (const auto& row : rows)
        for (QRgb p : row)
            raised += p == grey(51);
    // Every cell not raised must stay at 0, so counting grey(51) covers the whole 8×8 tile.
    EXPECT_EQ(raised, 31);
}

// 51, 102 and 153 are cube levels, and 0 and 255 are the ends of the range. No dither mode may
// push an exact palette colour to a neighbouring entry.
TEST(Dithering, LeavesAPaletteColourAsItIs)
{
    for (int dither : {pixora::kDitherNone, pixora::kDitherFloydSteinberg, pixora::kDitherOrdered}) {
        for (QRgb colour : {qRgb(51, 102, 153), qRgb(0, 0, 0), qRgb(255, 255, 255)}) {
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(colour);
            const QImage result = reduced(image, pixora::kPaletteFixed, dither);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ(result.pixel(x, y), colour) << "dither " << dither;
        }
    }
}

TEST(Grayscale, WeighsThePrimariesInLinearLight)
{
    struct Case {
        QRgb colour;
        int expectedGrey;
    };
    // The expected levels are pinned exactly, and black and white must keep the two ends of the
    // scale.
    const Case cases[] = {
        {qRgb(255, 0, 0), 127},   {qRgb(0, 255, 0), 220}, {qRgb(0, 0, 255), 76},      {qRgb(255, 255, 0), 247},
        {qRgb(10, 200, 30), 172}, {qRgb(0, 0, 0), 0},     {qRgb(255, 255, 255), 255},
    };
    for (const Case& test : cases) {
        const QImage result = reduced(imageFromRows({{test.colour}}), pixora::kPaletteGrayscale, pixora::kDitherNone);
        EXPECT_EQ(result.pixel(0, 0), grey(test.expectedGrey)) << std::hex << test.colour;
    }
}

// The test image is a ramp with one pixel per level. Every grey is already in the 256-entry
// palette, so no dither mode may move any of them.
TEST(Grayscale, HasAllTwoHundredFiftySixLevelsAndKeepsEveryGrey)
{
    QImage image(256, 1, QImage::Format_RGB32);
    for (int level = 0; level < 256; ++level)
        image.setPixel(level, 0, grey(level));
    for (int dither : {pixora::kDitherNone, pixora::kDitherFloydSteinberg, pixora::kDitherOrdered}) {
        const QImage result = reduced(image, pixora::kPaletteGrayscale, dither);
        ASSERT_EQ(result.format(), QImage::Format_Indexed8);
        ASSERT_EQ(result.colorCount(), 256);
        for (int level = 0; level < 256; ++level)
            ASSERT_EQ(result.pixel(level, 0), grey(level));
    }
}

TEST(OptimizedPalette, KeepsAPictureOfFewColoursExactly)
{
    // Ten red steps (x / 4) times five green steps (y / 6) give 50 colours.
    QImage spread(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            spread.setPixel(x, y, qRgb((x / 4) * 25, (y / 6) * 60, 90));
    // Colours one level apart, over enough rows to be dithered in bands on several threads.
    QImage close(48, 700, QImage::Format_RGB32);
    // x / 8 gives six reds and (y / 100) % 2 gives two greens, so 12 colours in all. Both pictures
    // fit in 256, so each colour must come back exact and Floyd–Steinberg has no error to spread.
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 48; ++x)
            close.setPixel(x, y, qRgb(100 + x / 8, 100 + (y / 100) % 2, 100));
    for (const QImage& image : {spread, close}) {
        const QImage result = reduced(image, pixora::kPaletteOptimized, pixora::kDitherFloydSteinberg);
        ASSERT_EQ(result.format(), QImage::Format_Indexed8);
        EXPECT_LE(result.colorCount(), 256);
        EXPECT_EQ(rowsFromImage(result), rowsFromImage(image));
    }
}

TEST(OptimizedPalette, ReducesAManyColouredPictureWell)
{
    // 65536 colours: a smooth two-way ramp, which a good adaptive palette with dithering follows closely.
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, qRgb(x, y, (x + y) / 2));
    for (int dither : {pixora::kDitherNone, pixora::kDitherFloydSteinberg, pixora::kDitherOrdered}) {
        const QImage result = reduced(image, pixora::kPaletteOptimized, dither);
        ASSERT_EQ(result.format(), QImage::Format_Indexed8);
        EXPECT_LE(result.colorCount(), 256);
        double squaredError = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const QRgb p = result.pixel(x, y), q = image.pixel(x, y);
                squaredError += std::pow(qRed(p) - qRed(q), 2) + std::pow(qGreen(p) - qGreen(q), 2) +
                                std::pow(qBlue(p) - qBlue(q), 2);
            }
        // PSNR = 10·log10(255² / MSE), where MSE is taken over 256·256 pixels × 3 channels. Above
        // 30 dB means an MSE below 255²/1000 ≈ 65.
        const double psnr = 10 * std::log10(255.0 * 255.0 / (squaredError / (256.0 * 256.0 * 3)));
        EXPECT_GT(psnr, 30.0) << "dither " << dither;
    }
}

TEST(AdaptivePalette, FindsTheCentresOfClusters)
{
    // Four clusters of four colours each; a palette of four must land on the cluster means.
    const QRgb centres[] = {qRgb(40, 40, 200), qRgb(200, 30, 30), qRgb(30, 180, 60), qRgb(220, 220, 220)};
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Each band of four rows uses one centre.
            const QRgb c = centres[(y / 4) % 4];
            // Across the 16 columns, the four sign pairs of the offsets (±3 on red and blue, ±2 on
            // green) occur equally often. So each cluster's mean is exactly its centre.
            const int d = (x % 2 ? 3 : -3), e = (x / 2) % 2 ? 2 : -2;
            image.setPixel(x, y, qRgb(qRed(c) + d, qGreen(c) + e, qBlue(c) - d));
        }
    QList<QRgb> palette = pixora::adaptivePalette(image, 4);
    // Both lists are sorted because the palette order is not part of the check.
    std::sort(palette.begin(), palette.end());
    QList<QRgb> expected(std::begin(centres), std::end(centres));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(palette, expected);
}

TEST(AdaptivePalette, StaysWithinTheAskedSizeOnAnyPicture)
{
    QRandomGenerator random(11);
    for (int round = 0; round < 30; ++round) {
        const int w = 1 + int(random.bounded(70)), h = 1 + int(random.bounded(70));
        const int maxColours = 1 + int(random.bounded(256));
        // Every third round uses ARGB32 with random alpha. Even then, every palette entry must
        // come out opaque.
        QImage image(w, h, round % 3 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        // spread narrows red and green to between 1 and 256 values, so some pictures have very few
        // distinct colours.
        const int spread = 1 + int(random.bounded(256));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y,
                               qRgba(int(random.bounded(spread)), int(random.bounded(spread)), int(random.bounded(256)),
                                     int(random.bounded(256))));
        const QList<QRgb> palette = pixora::adaptivePalette(image, maxColours);
        ASSERT_FALSE(palette.isEmpty());
        ASSERT_LE(palette.size(), maxColours) << w << "x" << h;
        for (QRgb c : palette)
            ASSERT_EQ(qAlpha(c), 255);
    }
}

TEST(Transparency, SeeThroughPixelsGetOneTransparentEntry)
{
    const QRgb clear = qRgba(0, 0, 0, 0);
    const QImage image =
        imageFromRows({{qRgba(200, 10, 10, 255), qRgba(9, 9, 9, 20)}, {qRgba(0, 0, 255, 200), qRgb(255, 255, 255)}},
                      QImage::Format_ARGB32);
    // This runs for each palette type. The pixel with alpha 20 must map to the one fully clear
    // entry, while alpha 200 and 255 map to opaque entries.
    for (int palette : {pixora::kPaletteOptimized, pixora::kPaletteFixed, pixora::kPaletteGrayscale}) {
        SCOPED_TRACE(palette);
        const QImage result = reduced(image, palette, pixora::kDitherFloydSteinberg);
        ASSERT_EQ(result.format(), QImage::Format_Indexed8);
        EXPECT_LE(result.colorCount(), 256);
        EXPECT_EQ(result.colorTable().count(clear), 1);
        EXPECT_EQ(result.pixel(1, 0), clear);
        EXPECT_EQ(qAlpha(result.pixel(0, 0)), 255);
        EXPECT_EQ(qAlpha(result.pixel(0, 1)), 255);
        EXPECT_EQ(result.pixel(1, 1), qRgb(255, 255, 255));
    }
}

TEST(ColourReduction, OtherCodesKeepThePictureOrMeanNoDithering)
{
    const QImage image = imageFromRows({{qRgb(25, 26, 0), qRgb(1, 2, 3)}});
    EXPECT_EQ(reduced(image, pixora::kPaletteKeepColours, pixora::kDitherFloydSteinberg), image);
    // Palette code 7 is none of the named codes and leaves the picture unchanged. Dither code 9
    // behaves like kDitherNone.
    EXPECT_EQ(reduced(image, 7, pixora::kDitherNone), image);
    EXPECT_EQ(rowsFromImage(reduced(image, pixora::kPaletteFixed, 9)),
              rowsFromImage(reduced(image, pixora::kPaletteFixed, pixora::kDitherNone)));
}

} // namespace
