/*
 * Unit tests of the player's plain helpers, none of which needs a window: centring the fixed-size
 * window in twips, the media folder path, round-half-even, the mappings between the speed and
 * volume bars and the control's values, reading typed positions, and showing captions that hold
 * ampersands. Each test feeds fixed inputs and compares them with results worked out by hand, and
 * clamping at the bars' ends is covered case by case. The cases read as the helpers'
 * specification: a change to a rule has to change a row here.
 */
#include "BarScales.h"
#include "PositionText.h"
#include "ShownCaption.h"
#include "WindowHelpers.h"

#include <gtest/gtest.h>

TEST(SizeAndCentreForm, CentresTheFixedSizeOnAnyScreen)
{
    const QSizeF window(kFormWidthTwips, kFormHeightTwips);
    // 640 x 480 at 15 twips per pixel: the window is taller than the screen and sticks out above it.
    EXPECT_EQ(centredTopLeftTwips(QSizeF(9600, 7200), window), QPointF(0, -60));
    // The results give the window as 9600 x 7320 twips: (9600 - 9600) / 2 = 0 and (7200 - 7320) /
    // 2 = -60; on 15360 x 11520, (15360 - 9600) / 2 = 2880 and (11520 - 7320) / 2 = 2100.
    EXPECT_EQ(centredTopLeftTwips(QSizeF(15360, 11520), window), QPointF(2880, 2100));
    // Fractions are kept.
    EXPECT_EQ(centredTopLeftTwips(QSizeF(9601, 7321), window), QPointF(0.5, 0.5));
}

TEST(MediaFolderPath, IsTheProgramFolderTwoLevelsUpUnsimplified)
{
    // The ".." parts stay in the path; it is not cleaned.
    EXPECT_TRUE(MediaFolderPath().endsWith(QStringLiteral("/../../Media")));
}

TEST(BarScales, HalvesRoundToTheEvenNeighbour)
{
    // A half goes to the even neighbour: 0.5 to 0, 2.5 to 2, -2.5 to -2 and 32767.5 to 32768; 2.6
    // is not a half and rounds up to 3.
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(32767.5), 32768);
    EXPECT_EQ(roundHalfEven(2.6), 3);
}

TEST(BarScales, SpeedBarFollowsTheControlsSpeed)
{
    struct Case {
        int speed;
        int position;
    };
    // The bar shows the speed divided by 10, rounded half-even and held to 1..200: 1005 gives
    // 100.5 and so 100, 1015 gives 101.5 and so 102.
    for (const Case c : {Case{1000, 100}, Case{1005, 100}, Case{1015, 102}, Case{10, 1}, Case{2000, 200},
                         // Out of the bar's range, or of the 16-bit range, the bar stops at its ends.
                         Case{0, 1}, Case{-50, 1}, Case{5000, 200}, Case{100000, 200}})
        EXPECT_EQ(speedBarPosition(c.speed), c.position) << "speed " << c.speed;
    // Going the other way, the bar times 10 gives the speed.
    EXPECT_EQ(speedFromBar(1), 10);
    EXPECT_EQ(speedFromBar(200), 2000);
}

TEST(BarScales, VolumeBarFollowsTheControlsVolume)
{
    struct Case {
        int volume;
        int position;
    };
    // The bar shows volume * 100 / 65535, rounded and held to 0..100: 40000 gives 61.04 and so 61,
    // 32767 gives 49.9992 and so 50, 327 gives 0.499 and so 0, 328 gives 0.5005 and so 1.
    for (const Case c : {Case{0, 0}, Case{65535, 100}, Case{40000, 61}, Case{32767, 50}, Case{327, 0}, Case{328, 1},
                         Case{-1, 0}, Case{70000, 100}, Case{2147483647, 100}, Case{-2147483647 - 1, 0}})
        EXPECT_EQ(volumeBarPosition(c.volume), c.position) << "volume " << c.volume;
    // Going the other way, the bar times 655.35: 61 gives 39976.35, unrounded.
    EXPECT_DOUBLE_EQ(waveVolumeFromBar(50), 32767.5);
    EXPECT_DOUBLE_EQ(waveVolumeFromBar(61), 39976.35);
    EXPECT_DOUBLE_EQ(waveVolumeFromBar(100), 65535);
    EXPECT_DOUBLE_EQ(waveVolumeFromBar(0), 0);
}

TEST(PositionText, AcceptsNumbersOnly)
{
    struct Case {
        const char* text;
        bool numeric;
        std::optional<int> position;
    };
    // Halves round to even (2.5 to 2, 3.5 to 4), "D" also marks an exponent, and hexadecimal or a
    // comma is refused; text that is numeric but out of int range returns no position.
    const Case cases[] = {
        {"0", true, 0},
        {"125", true, 125},
        {" 42 ", true, 42},
        {"-7", true, -7},
        {"+7", true, 7},
        {"1e3", true, 1000},
        {"1E+2", true, 100},
        {"2.5", true, 2},
        {"3.5", true, 4},
        {".5", true, 0},
        {"7.", true, 7},
        {"1D2", true, 100},
        {"", false, std::nullopt},
        {"   ", false, std::nullopt},
        {"abc", false, std::nullopt},
        {"12abc", false, std::nullopt},
        {"1e", false, std::nullopt},
        {"--1", false, std::nullopt},
        {".", false, std::nullopt},
        {"1 2", false, std::nullopt},
        {"&H10", false, std::nullopt},
        {"1,5", false, std::nullopt},
        // Numeric, but beyond what the control can keep: refused rather than wrapped.
        {"1e20", true, std::nullopt},
        {"2147483648", true, std::nullopt},
        {"1e400", true, std::nullopt},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // isNumericText and positionFromText are checked on the same text, since they part ways
        // only on values out of range.
        EXPECT_EQ(isNumericText(QString::fromUtf8(c.text)), c.numeric) << '"' << c.text << '"';
        EXPECT_EQ(positionFromText(QString::fromUtf8(c.text)), c.position) << '"' << c.text << '"';
    }
}

TEST(ShownCaption, DoubledAmpersandShowsOneAndASingleOneMarksTheKey)
{
    struct Case {
        const char* caption;
        const char* shown;
    };
    for (const Case c :
         {Case{"Open && Play", "Open & Play"}, Case{"&File", "File"}, Case{"E&xit", "Exit"}, Case{"Seek", "Seek"},
          Case{"a&&&b", "a&b"}, Case{"trailing&", "trailing"}, Case{"&&&&", "&&"}, Case{"", ""}})
        EXPECT_EQ(shownCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown)) << c.caption;
}
