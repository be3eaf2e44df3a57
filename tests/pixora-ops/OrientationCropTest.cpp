/*
 * Checks orient and cropFrom on pictures whose pixels can be told apart. Orientation mirrors top
 * to bottom and/or left to right and then turns clockwise in quarter turns. A rotation code
 * outside 0..3 turns nothing but still lets the mirrors apply. A crop keeps everything right of
 * and below the given pixel, and a start outside the picture keeps it whole. The rows are compared
 * exactly, through the PixelGrid helpers.
 */
#include "Crop.h"
#include "Orientation.h"
#include "PixelGrid.h"

#include <gtest/gtest.h>

namespace {

// Six tell-apart pixels, three wide and two high:  a b c / d e f.
const QRgb a = qRgb(1, 0, 0), b = qRgb(2, 0, 0), c = qRgb(3, 0, 0);
const QRgb d = qRgb(4, 0, 0), e = qRgb(5, 0, 0), f = qRgb(6, 0, 0);
// This 3×2 source gives every case in the table a distinct expected layout.
const PixelRows kSource = {{a, b, c}, {d, e, f}};

struct OrientationCase {
    const char* name;
    pixora::Orientation orientation;
    PixelRows expected;
};

TEST(Orientation, MirrorsTheFilePictureThenTurnsClockwise)
{
    const OrientationCase cases[] = {
        {"as stored", {false, false, 0}, {{a, b, c}, {d, e, f}}},
        {"90", {false, false, 1}, {{d, a}, {e, b}, {f, c}}},
        {"180", {false, false, 2}, {{f, e, d}, {c, b, a}}},
        {"270", {false, false, 3}, {{c, f}, {b, e}, {a, d}}},
        {"flip", {true, false, 0}, {{d, e, f}, {a, b, c}}},
        {"reverse", {false, true, 0}, {{c, b, a}, {f, e, d}}},
        {"flip and reverse is a half turn", {true, true, 0}, {{f, e, d}, {c, b, a}}},
        {"flip then 90", {true, false, 1}, {{a, d}, {b, e}, {c, f}}},
        {"reverse then 90", {false, true, 1}, {{f, c}, {e, b}, {d, a}}},
        {"flip then 180", {true, false, 2}, {{c, b, a}, {f, e, d}}},
        {"reverse then 270", {false, true, 3}, {{a, d}, {b, e}, {c, f}}},
        {"flip, reverse and 180 cancel out", {true, true, 2}, {{a, b, c}, {d, e, f}}},
        {"unknown rotation code turns nothing", {false, false, 4}, {{a, b, c}, {d, e, f}}},
        {"negative rotation code turns nothing", {true, false, -1}, {{d, e, f}, {a, b, c}}},
    };
    // Each case also runs on 24-bit RGB888, whose pixels are three packed bytes rather than one
    // 32-bit word.
    for (const auto& format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        for (const OrientationCase& test : cases) {
            SCOPED_TRACE(test.name);
            EXPECT_EQ(rowsFromImage(pixora::orient(imageFromRows(kSource, format), test.orientation)), test.expected);
        }
    }
}

TEST(Orientation, QuarterTurnOfALargePictureKeepsEveryPixel)
{
    // Larger than one tile of the turning loop in both directions, with odd sizes; the
    // megapixel ones are turned in bands on several threads, one only a row high.
    for (const QSize size : {QSize(131, 70), QSize(1301, 1003), QSize(1100000, 1)}) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x & 255, y & 255, (x * 7 + y) & 255));
        const QImage turned = pixora::orient(image, {false, false, 1});
        ASSERT_EQ(turned.size(), size.transposed());
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x)
                ASSERT_EQ(turned.pixel(x, y), image.pixel(y, image.height() - 1 - x)) << x << "," << y;
    }
}

TEST(Crop, KeepsTheGivenColumnAndRowAndAllRightAndBelow)
{
    // 4 wide, 3 high; the pixel value tells its position: red = column, green = row.
    PixelRows rows;
    for (int y = 0; y < 3; ++y) {
        rows.emplace_back();
        for (int x = 0; x < 4; ++x)
            rows.back().push_back(qRgb(x, y, 0));
    }
    const QImage image = imageFromRows(rows);
    struct Case {
        int x, y;
        PixelRows expected;
    };
    // Each case's corner is its first kept pixel, and the result runs from there to the right and
    // bottom edges.
    const Case cases[] = {
        {1, 2, {{qRgb(1, 2, 0), qRgb(2, 2, 0), qRgb(3, 2, 0)}}},
        {3, 1, {{qRgb(3, 1, 0)}, {qRgb(3, 2, 0)}}},
        {3, 2, {{qRgb(3, 2, 0)}}},
        {0, 0, rows},
        // Outside the picture: the whole picture stays, never an empty one.
        {4, 0, rows},
        {0, 3, rows},
        {-1, 1, rows},
        {2, -1, rows},
        {1000000000, 1000000000, rows},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
        EXPECT_EQ(rowsFromImage(pixora::cropFrom(image, test.x, test.y)), test.expected);
    }
}

} // namespace
