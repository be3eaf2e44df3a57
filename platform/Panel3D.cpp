/*
 * A widget on a light grey background that paints an outer bevel, a border gap and an inner bevel,
 * then its caption word-wrapped in the space that remains. Each setter stores its value and
 * schedules a repaint, and paintEvent reads them all.
 */
#include "Panel3D.h"

#include "Bevel.h"

#include <QPainter>

Panel3D::Panel3D(QWidget* parent) : QWidget(parent)
{
    // Auto-fill paints the grey background before paintEvent draws the bevels.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
}

void Panel3D::setCaption(const QString& caption)
{
    caption_ = caption;
    // The accessible name follows the caption.
    setAccessibleName(caption);
    update();
}

void Panel3D::setBevelOuter(int bevel)
{
    bevelOuter_ = bevel;
    update();
}
void Panel3D::setBevelInner(int bevel)
{
    bevelInner_ = bevel;
    update();
}
void Panel3D::setBevelWidth(int width)
{
    bevelWidth_ = width;
    update();
}
void Panel3D::setBorderWidth(int width)
{
    borderWidth_ = width;
    update();
}
void Panel3D::setCaptionAlignment(Qt::Alignment alignment)
{
    captionAlignment_ = alignment;
    update();
}

void Panel3D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor light = platform::bevelLight();
    const QColor shadow = platform::bevelShadow();
    // The stored int is cast straight to BevelStyle, whose values 0 to 2 match Panel3D::Bevel.
    QRect r = platform::drawBevel(painter, rect(), platform::BevelStyle(bevelOuter_), bevelWidth_, light, shadow);
    // A zero border places the inner bevel right against the outer one.
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    // Both bevels use the same width; the caption is drawn in whatever remains inside the inner
    // bevel.
    r = platform::drawBevel(painter, r, platform::BevelStyle(bevelInner_), bevelWidth_, light, shadow);
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r, int(captionAlignment_) | Qt::TextWordWrap, caption_);
    }
}
