/*
 * Checks platform::drawBevel on a 10×8 black picture, with white as the light colour and red as
 * the shadow colour. The tests sample single pixels on each edge and the inside, and check the
 * rectangle that drawBevel returns. Raised puts the light on the top and left, Inset swaps the two
 * colours, and None draws nothing and returns the whole rectangle.
 */
#include "Bevel.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage bevelled(platform::BevelStyle style, int width, QRect* inner)
{
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    *inner = platform::drawBevel(painter, image.rect(), style, width, Qt::white, Qt::red);
    return image;
}

} // namespace

TEST(Bevel, RaisedIsLightTopLeftShadowBottomRight)
{
    QRect inner;
    const QImage image = bevelled(platform::BevelStyle::Raised, 2, &inner);
    // The inner rectangle is the 10×8 picture less 2 on each side, so 6×4 at (2, 2).
    EXPECT_EQ(inner, QRect(2, 2, 6, 4));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    // These sample the top and left edges away from the corners.
    EXPECT_EQ(image.pixel(5, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 4), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9, 7), qRgb(255, 0, 0));
    // These sample the right and bottom edges.
    EXPECT_EQ(image.pixel(8, 4), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 6), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 4), qRgb(0, 0, 0)); // inside untouched
}

TEST(Bevel, InsetSwapsColoursAndNoneDrawsNothing)
{
    QRect inner;
    QImage image = bevelled(platform::BevelStyle::Inset, 1, &inner);
    // With Inset the left edge takes the shadow colour and the right edge the light.
    EXPECT_EQ(image.pixel(0, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(9, 3), qRgb(255, 255, 255));
    image = bevelled(platform::BevelStyle::None, 3, &inner);
    // With None a width of 3 takes no room.
    EXPECT_EQ(inner, image.rect());
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
}
