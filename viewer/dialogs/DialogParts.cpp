/*
 * Shared helpers for the image dialogs: colouring a widget through its palette, creating named
 * buttons and labels placed in twips, the dialogs' Enter and Esc handling, and rounding numbers
 * into 16 bits.
 */
#include "DialogParts.h"

#include "Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>

namespace dialogparts {

void paintBackground(QWidget* widget, const QColor& colour)
{
    // Window, Base and Button all take the colour so the window, entry fields and buttons share
    // one background; auto-fill makes a child widget paint it.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Button, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void paintText(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, double left, double top,
                        double width, double height)
{
    // The new control is owned by parent and deleted with it.
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Qt would otherwise make the first such button the default when the dialog shows.
    button->setAutoDefault(false);
    platform::placeTwips(button, left, top, width, height);
    return button;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
              double height)
{
    auto* text = new QLabel(caption, parent);
    text->setObjectName(QLatin1String(name));
    platform::placeTwips(text, left, top, width, height);
    return text;
}

bool handleDialogKey(QKeyEvent* event, QWidget* focused)
{
    switch (event->key()) {
    // Esc is swallowed, so QDialog never sees it and cannot close the dialog by rejecting.
    case Qt::Key_Escape: event->accept(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(focused); button && button->isEnabled())
            button->click();
        // Enter is consumed even when the focus is not on an enabled button, so it never reaches
        // QDialog's default-button handling.
        event->accept();
        return true;
    default: return false;
    }
}

qint16 toInteger16(double value)
{
    // NaN has no nearest whole number, so it maps to 0.
    if (std::isnan(value))
        return 0;
    const double whole = std::nearbyint(value); // the default rounding mode sends halves to the even neighbour
    // Clamping before the cast keeps out-of-range doubles from an undefined conversion: 2.5 gives
    // 2, 3.5 gives 4, 1e6 gives 32767 and -1e6 gives -32768.
    return qint16(
        std::clamp(whole, double(std::numeric_limits<qint16>::min()), double(std::numeric_limits<qint16>::max())));
}

} // namespace dialogparts
