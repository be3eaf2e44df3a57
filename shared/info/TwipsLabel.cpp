/*
 * Supplies the 8-point dialog font and labels placed in twips. twipsLabel turns the twips box into
 * pixels, then grows it to the label's size hint so the text is not clipped. Last, it shifts the
 * box back inside the parent's rect.
 */
#include "TwipsLabel.h"

#include "Twips.h"

#include <QApplication>
#include <QLabel>

namespace info {

namespace {
constexpr double kDialogFontPoints = 8.0;
}

QFont dialogFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(kDialogFontPoints);
    return font;
}

QLabel* twipsLabel(QWidget* parent, const char* name, const QString& text, Align align, double left, double top,
                   double width, double height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment((align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    QRect box = platform::twipsRect(left, top, width, height);
    const QSize needed = label->sizeHint();
    // Example: the box is 100 px wide and the text needs 120 px, so extra is 20 and the width
    // becomes 120. A centred label moves left by 10 to keep its centre, and a left-aligned label
    // keeps its left edge.
    if (needed.width() > box.width()) {
        const int extra = needed.width() - box.width();
        box.setWidth(needed.width());
        if (align == Align::Centre)
            box.translate(-extra / 2, 0);
    }
    if (needed.height() > box.height()) {
        const int extra = needed.height() - box.height();
        box.setHeight(needed.height());
        // Height growth is always split about the middle, whatever the horizontal alignment.
        box.translate(0, -extra / 2);
    }
    // Grown labels stay inside the window.
    const QRect area = parent->rect();
    // The right edge is clamped first and the left edge second, so a label wider than its parent
    // ends up flush with the parent's left edge.
    if (box.right() > area.right())
        box.moveRight(area.right());
    if (box.left() < area.left())
        box.moveLeft(area.left());
    label->setGeometry(box);
    return label;
}

} // namespace info
