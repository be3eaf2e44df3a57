/*
 * Draws bevels and a border as whole-pixel filled rectangles and wraps a picture in them.
 * paintFrame nests three parts, each taking the rectangle left by the one before. frameThickness
 * adds up the same widths, so framed can size its result before painting. A part too wide for what
 * remains is clamped by fitted, so the painting can take less than frameThickness reports.
 */
#include "Frame.h"

#include <QPainter>
#include <algorithm>

namespace pixora {

namespace {

// At most half the shorter side, so opposite edges never cross: a 10×6 rectangle allows 3 even
// when 5 is asked. Negative widths become 0.
int fitted(int width, const QRect& rect) { return std::clamp(width, 0, std::min(rect.width(), rect.height()) / 2); }

QRect paintBevel(QPainter& painter, const QRect& rect, int style, int width, QRgb light, QRgb shadow)
{
    if (style != kBevelInset && style != kBevelRaised)
        return rect;
    const int w = fitted(width, rect);
    const QColor topLeft(style == kBevelRaised ? light : shadow);
    const QColor bottomRight(style == kBevelRaised ? shadow : light);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // Ring i lies i pixels in. The top stops one short of the right edge and the left starts one
    // below the top, so each corner pixel is filled once.
    for (int i = 0; i < w; ++i) {
        painter.fillRect(QRect(QPoint(l + i, t + i), QPoint(r - i - 1, t + i)), topLeft);         // top
        painter.fillRect(QRect(QPoint(l + i, t + i + 1), QPoint(l + i, b - i)), topLeft);         // left
        painter.fillRect(QRect(QPoint(r - i, t + i), QPoint(r - i, b - i)), bottomRight);         // right
        painter.fillRect(QRect(QPoint(l + i + 1, b - i), QPoint(r - i - 1, b - i)), bottomRight); // bottom
    }
    return rect.adjusted(w, w, -w, -w);
}

QRect paintBorder(QPainter& painter, const QRect& rect, int width, QRgb colour)
{
    const int w = fitted(width, rect);
    if (w == 0)
        return rect;
    const QColor c(colour);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), c);
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), c);
    // The sides run only between the top and bottom strips, height minus 2w, so no pixel is
    // painted twice.
    painter.fillRect(QRect(rect.left(), rect.top() + w, w, rect.height() - 2 * w), c);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top() + w, w, rect.height() - 2 * w), c);
    return rect.adjusted(w, w, -w, -w);
}

int bevelThickness(int style, int width)
{
    return style == kBevelInset || style == kBevelRaised ? std::max(width, 0) : 0;
}

} // namespace

int frameThickness(const FrameSettings& frame)
{
    return bevelThickness(frame.outerStyle, frame.outerWidth) + std::max(frame.borderWidth, 0) +
           bevelThickness(frame.innerStyle, frame.innerWidth);
}

QRect paintFrame(QPainter& painter, const QRect& rect, const FrameSettings& frame)
{
    painter.save();
    // Antialiasing off keeps fillRect on whole pixels; save and restore hand the painter back to
    // the caller as it was.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QRect r = paintBevel(painter, rect, frame.outerStyle, frame.outerWidth, frame.outerLight, frame.outerShadow);
    r = paintBorder(painter, r, frame.borderWidth, frame.borderColour);
    r = paintBevel(painter, r, frame.innerStyle, frame.innerWidth, frame.innerLight, frame.innerShadow);
    painter.restore();
    return r;
}

QImage framed(const QImage& picture, const FrameSettings& frame)
{
    const int f = frameThickness(frame);
    QImage result(picture.width() + 2 * f, picture.height() + 2 * f,
                  picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (result.isNull())
        return result;
    // Where the picture has see-through pixels, drawing over this fill leaves them clear instead
    // of showing whatever the new image held.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    const QRect inside = paintFrame(painter, result.rect(), frame);
    painter.drawImage(inside.topLeft(), picture);
    return result;
}

} // namespace pixora
