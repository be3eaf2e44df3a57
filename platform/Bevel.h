#pragma once
#include <QColor>
#include <QRect>

class QPainter;

namespace platform {

enum class BevelStyle { None = 0, Inset = 1, Raised = 2 };

// Paints a bevel `width` pixels wide just inside `rect`: `light` on the top and left edges and `shadow` on the
// bottom and right for a raised bevel, swapped for an inset one; the corners are mitred so both edges meet on the
// diagonal. Returns the rect left inside the bevel (rect itself for None).
QRect drawBevel(QPainter& painter, const QRect& rect, BevelStyle style, int width, const QColor& light,
                const QColor& shadow);

// The light and shadow of the standard 3-D look on light grey.
QColor bevelLight();
QColor bevelShadow();

} // namespace platform
