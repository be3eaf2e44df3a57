#include "ColourSwatch.h"

#include "ColourValue.h"

#include <QKeyEvent>
#include <QMouseEvent>

ColourSwatch::ColourSwatch(const QString& name, QWidget* parent) : QLabel(parent)
{
    setAccessibleName(name);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::TabFocus);   // reachable from the keyboard; Space opens the colour dialog
    setCursor(Qt::PointingHandCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::red);   // the design colour until the dialog paints it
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

void ColourSwatch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}
