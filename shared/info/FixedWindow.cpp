/*
 * Gives every informational window the same look: a background colour in its palette, the dialog
 * font, a size set in twips, no title-bar close and no minimize.
 */
#include "FixedWindow.h"

#include "TitleBar.h"
#include "Twips.h"
#include "TwipsLabel.h"

#include <QDialog>

namespace info {

void dressFixedWindow(QDialog& window, const QColor& background, double widthTwips, double heightTwips)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, background);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFont(dialogFont());
    platform::sizeWindowTwips(&window, widthTwips, heightTwips);
    // Locks the size that sizeWindowTwips has just set, so the user cannot stretch the twips
    // layout.
    window.setFixedSize(window.size());
    platform::refuseTitleBarClose(&window);
    platform::refuseMinimize(&window);
}

} // namespace info
