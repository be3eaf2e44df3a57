/*
 * Paints a two-colour bevel as two filled polygons just inside a rectangle and returns the
 * rectangle left inside it; it also supplies the standard light and shadow colours. Raised puts
 * the light colour on the top-left polygon. Any other style except None swaps the two colours.
 */
#include "Bevel.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace platform {

QRect drawBevel(QPainter& painter, const QRect& rect, BevelStyle style, int width, const QColor& light,
                const QColor& shadow)
{
    if (style == BevelStyle::None || width <= 0 || rect.isEmpty())
        return rect;
    // The width is capped at half the shorter side so the two polygons never cross: a 10×4 rect
    // asked for width 5 gets 2.
    const int w = std::min({width, rect.width() / 2, rect.height() / 2});
    const QColor& topLeft = style == BevelStyle::Raised ? light : shadow;
    const QColor& bottomRight = style == BevelStyle::Raised ? shadow : light;
    // Exact integer polygons, drawn without antialiasing, keep the edges sharp at every scale.
    const int l = rect.left(), t = rect.top(), r = rect.right() + 1, b = rect.bottom() + 1;
    // r and b lie one past the last pixel so the polygons cover the whole rect. The polygons meet
    // along the diagonals from (r,t) and (l,b) inward, which gives the mitred corners.
    const QPolygon upperLeft({{l, t}, {r, t}, {r - w, t + w}, {l + w, t + w}, {l + w, b - w}, {l, b}});
    const QPolygon lowerRight({{r, t}, {r, b}, {l, b}, {l + w, b - w}, {r - w, b - w}, {r - w, t + w}});
    // Saving and restoring keeps the caller's pen, brush and antialiasing hint intact.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(topLeft);
    painter.drawPolygon(upperLeft);
    painter.setBrush(bottomRight);
    painter.drawPolygon(lowerRight);
    painter.restore();
    return rect.adjusted(w, w, -w, -w);
}

QColor bevelLight() { return QColor(255, 255, 255); }
QColor bevelShadow() { return QColor(128, 128, 128); }

} // namespace platform
