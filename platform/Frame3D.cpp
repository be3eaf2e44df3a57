/*
 * A flat group box that paints its own frame. It draws an etched rectangle starting half a text
 * line down, then the caption over the top edge on a patch filled with the window colour, so the
 * line looks broken behind it.
 */
#include "Frame3D.h"

#include "Bevel.h"

#include <QPainter>
#include <QStyle>

Frame3D::Frame3D(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) { setFlat(true); }

void Frame3D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int captionTop = metrics.height() / 2;
    // Right and bottom are pulled in by one pixel because the two rectangles are offset by a
    // pixel, and both must fit inside the widget.
    const QRect etch = rect().adjusted(0, captionTop, -1, -1);
    // An etched line is a shadow rectangle with a light one offset by a pixel.
    painter.setPen(platform::bevelShadow());
    painter.drawRect(etch.adjusted(0, 0, -1, -1));
    painter.setPen(platform::bevelLight());
    painter.drawRect(etch.adjusted(1, 1, 0, 0));
    if (!title().isEmpty()) {
        // 16 leaves an 8-pixel inset on each side; a longer caption is cut off with an ellipsis.
        const QString text = metrics.elidedText(title(), Qt::ElideRight, width() - 16);
        const QRect captionRect(8, 0, metrics.horizontalAdvance(text) + 4, metrics.height());
        painter.fillRect(captionRect, palette().color(QPalette::Window));
        // The style's drawItemText is used so that disabled captions get the etched look whenever
        // ClassicStyle is installed.
        style()->drawItemText(&painter, captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                              text, QPalette::WindowText);
    }
}
