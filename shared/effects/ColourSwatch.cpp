#include "ColourSwatch.h"

#include "ColourValue.h"

#include <QMouseEvent>

ColourSwatch::ColourSwatch(const QString& name, QWidget* parent) : QLabel(parent)
{
    setAccessibleName(name);
    setAutoFillBackground(true);
    // A label: it never takes the focus, so Tab passes it by; only a click opens the colour dialog.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::red); // the design colour until the dialog paints it
    setPalette(pal);
}

void ColourSwatch::paintColour(qint32 value)
{
    value_ = value;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::colourFromValue(value));
    setPalette(pal);
    setAccessibleDescription(platform::colourFromValue(value).name());
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
