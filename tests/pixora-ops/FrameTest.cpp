/*
 * Checks the frame drawing: an outer bevel, then a border, then an inner bevel, each cut inward
 * from the edge of the given rectangle. Expected pictures are written as rows of letters that
 * fromLetters maps to the fixed colours; '.' is Empty, the fill that frame drawing leaves
 * untouched. painted() paints a frame onto an Empty picture and hands back its rows, and
 * optionally the inner rectangle that paintFrame returns.
 */
#include "Frame.h"
#include "PixelGrid.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <map>
#include <string>

namespace {

// All seven colours differ, so each letter in an expected picture matches exactly one colour.
const QRgb L1 = qRgb(250, 250, 250), S1 = qRgb(90, 90, 90), B = qRgb(0, 0, 200);
const QRgb L2 = qRgb(255, 255, 0), S2 = qRgb(0, 100, 0), P = qRgb(200, 0, 0), Empty = qRgb(1, 2, 3);

// Rows written as letters, one per pixel.
PixelRows fromLetters(const std::vector<std::string>& rows)
{
    // at() throws std::out_of_range on an unknown letter, which fails the test instead of quietly
    // using some other colour.
    const std::map<char, QRgb> colours = {{'L', L1}, {'S', S1}, {'B', B}, {'l', L2}, {'s', S2}, {'P', P}, {'.', Empty}};
    PixelRows result;
    for (const std::string& row : rows) {
        result.emplace_back();
        for (char c : row)
            result.back().push_back(colours.at(c));
    }
    return result;
}

PixelRows painted(QSize size, const pixora::FrameSettings& frame, QRect* inside = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Empty);
    QPainter painter(&image);
    // r is the area left inside every frame part.
    const QRect r = pixora::paintFrame(painter, image.rect(), frame);
    painter.end();
    if (inside)
        *inside = r;
    return rowsFromImage(image);
}

// Only the outer bevel is set. The other FrameSettings fields keep their defaults, which the
// expected pictures below show add nothing visible.
pixora::FrameSettings outerOnly(int style, int width)
{
    pixora::FrameSettings frame;
    frame.outerStyle = style;
    frame.outerWidth = width;
    frame.outerLight = L1;
    frame.outerShadow = S1;
    return frame;
}

TEST(Frame, RaisedBevelIsLightTopLeftWithMitredCorners)
{
    QRect inside;
    // The corners are mitred: the top-right pixel goes to the shadow and the bottom-left to the
    // light. Inside is 5×4 less one pixel on each side, so 3×2 at (1, 1).
    EXPECT_EQ(painted({5, 4}, outerOnly(pixora::kBevelRaised, 1), &inside), fromLetters({
                                                                                "LLLLS",
                                                                                "L...S",
                                                                                "L...S",
                                                                                "LSSSS",
                                                                            }));
    EXPECT_EQ(inside, QRect(1, 1, 3, 2));
    // At width 2 the split follows the diagonal, so the second row gives its fifth pixel to the
    // shadow.
    EXPECT_EQ(painted({6, 6}, outerOnly(pixora::kBevelRaised, 2)), fromLetters({
                                                                       "LLLLLS",
                                                                       "LLLLSS",
                                                                       "LL..SS",
                                                                       "LL..SS",
                                                                       "LLSSSS",
                                                                       "LSSSSS",
                                                                   }));
}

TEST(Frame, InsetBevelSwapsTheColours)
{
    EXPECT_EQ(painted({4, 3}, outerOnly(pixora::kBevelInset, 1)), fromLetters({
                                                                      "SSSL",
                                                                      "S..L",
                                                                      "SLLL",
                                                                  }));
}

TEST(Frame, OuterBevelThenBorderThenInnerBevel)
{
    pixora::FrameSettings frame = outerOnly(pixora::kBevelRaised, 1);
    frame.borderWidth = 1;
    frame.borderColour = B;
    frame.innerStyle = pixora::kBevelInset;
    frame.innerWidth = 1;
    frame.innerLight = L2;
    frame.innerShadow = S2;
    // The thickness is 1 bevel + 1 border + 1 bevel = 3 per side, so framed() grows the 1×1
    // picture to 7×7.
    EXPECT_EQ(pixora::frameThickness(frame), 3);
    const QImage picture = imageFromRows({{P}});
    // The inner bevel is inset, so its shadow s runs along the top and left and its light l along
    // the bottom and right.
    EXPECT_EQ(rowsFromImage(pixora::framed(picture, frame)), fromLetters({
                                                                 "LLLLLLS",
                                                                 "LBBBBBS",
                                                                 "LBsslBS",
                                                                 "LBsPlBS",
                                                                 "LBsllBS",
                                                                 "LBBBBBS",
                                                                 "LSSSSSS",
                                                             }));
}

TEST(Frame, WithoutStyleABevelTakesNoRoom)
{
    pixora::FrameSettings frame = outerOnly(pixora::kBevelNone, 5);
    // The unknown style 7 counts as no bevel whatever the width, and the negative border width
    // counts as none.
    frame.innerStyle = 7; // not a style either
    frame.innerWidth = 3;
    frame.borderWidth = -2;
    EXPECT_EQ(pixora::frameThickness(frame), 0);
    QRect inside;
    const PixelRows rows = painted({3, 3}, frame, &inside);
    EXPECT_EQ(rows, fromLetters({"...", "...", "..."}));
    EXPECT_EQ(inside, QRect(0, 0, 3, 3));
}

TEST(Frame, PartsWiderThanTheSpaceAreCutToFit)
{
    pixora::FrameSettings frame = outerOnly(pixora::kBevelRaised, 30);
    frame.borderWidth = 30;
    frame.borderColour = B;
    QRect inside;
    // The bevel gets one pixel of the three rows; no room is left for a border around the last row.
    EXPECT_EQ(painted({4, 3}, frame, &inside), fromLetters({
                                                   "LLLS",
                                                   "L..S",
                                                   "LSSS",
                                               }));
    // Three columns and one row of the bevel are used up, leaving a 2×1 inside at (1, 1).
    EXPECT_EQ(inside, QRect(1, 1, 2, 1));
    // In a 4×4 space a bevel of 30 is cut to 2 per side, and nothing is left inside.
    EXPECT_EQ(painted({4, 4}, outerOnly(pixora::kBevelRaised, 30), &inside), fromLetters({
                                                                                 "LLLS",
                                                                                 "LLSS",
                                                                                 "LLSS",
                                                                                 "LSSS",
                                                                             }));
    EXPECT_TRUE(inside.isEmpty());
}

TEST(Frame, StaysSharpWhenScaled)
{
    // Painted at twice the size, as on a high-density screen: every pixel becomes an exact 2×2 block.
    pixora::FrameSettings frame = outerOnly(pixora::kBevelRaised, 2);
    frame.borderWidth = 1;
    frame.borderColour = B;
    QImage single(9, 7, QImage::Format_RGB32);
    single.fill(Empty);
    QPainter one(&single);
    pixora::paintFrame(one, single.rect(), frame);
    one.end();
    QImage doubled(18, 14, QImage::Format_RGB32);
    doubled.fill(Empty);
    QPainter two(&doubled);
    two.scale(2, 2);
    // The same logical rectangle is painted through a ×2 transform.
    pixora::paintFrame(two, single.rect(), frame);
    two.end();
    // QImage::scaled defaults to fast transformation, which repeats each pixel into a 2×2 block,
    // so any blending at bevel or border edges would show as a mismatch.
    EXPECT_EQ(rowsFromImage(doubled), rowsFromImage(single.scaled(18, 14)));
}

} // namespace
