#pragma once
#include <QImage>
#include <QRect>

class QPainter;

namespace pixora {

enum BevelStyle : int { kBevelNone = 0, kBevelInset = 1, kBevelRaised = 2 };

// The frame drawn around the picture: outer bevel, border, inner bevel. A raised bevel shows its light colour
// on the top and left edges and its shadow on the bottom and right; an inset one the other way round.
struct FrameSettings {
    int outerStyle = kBevelNone;
    int outerWidth = 1;
    QRgb outerLight = qRgb(255, 255, 255);
    QRgb outerShadow = qRgb(128, 128, 128);
    int borderWidth = 0;
    QRgb borderColour = qRgb(0, 0, 0);
    int innerStyle = kBevelNone;
    int innerWidth = 1;
    QRgb innerLight = qRgb(255, 255, 255);
    QRgb innerShadow = qRgb(128, 128, 128);
};

// Pixels the frame takes on each side: a bevel counts only with a style, and negative widths count as none.
int frameThickness(const FrameSettings& frame);

// Paints the frame just inside `rect`: the outer bevel, the border inside it, the inner bevel inside that. Only
// whole-pixel rectangles are filled, so the edges stay sharp on any device and at any scale. Where bevel edges
// meet, the corner pixels on the diagonal go to the right edge at the top-right corner and to the left edge at
// the bottom-left corner. A part wider than half the space left is cut to fit. Returns the rectangle left for
// the picture.
QRect paintFrame(QPainter& painter, const QRect& rect, const FrameSettings& frame);

// The picture at its natural size inside its frame.
QImage framed(const QImage& picture, const FrameSettings& frame);

} // namespace pixora
