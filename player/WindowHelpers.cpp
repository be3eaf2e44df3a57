#include "WindowHelpers.h"

#include "Desktop.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

QPointF centredTopLeftTwips(const QSizeF& screen, const QSizeF& window)
{
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

void SizeAndCentreForm(QWidget& window)
{
    window.setWindowState(Qt::WindowNoState);

    // The twips size covers the frame. The native window knows its frame once it exists (on some desktops
    // only once it is shown; the frame then adds to the size).
    window.winId();
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize target = platform::twipsSize(kFormWidthTwips, kFormHeightTwips) - frameExtra;
    if (window.minimumSize() == window.maximumSize())
        window.setFixedSize(target);
    else
        window.resize(target);

    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const double tppX = platform::twipsPerPixelX();
    const double tppY = platform::twipsPerPixelY();
    const QSizeF windowTwips((window.width() + frameExtra.width()) * tppX,
                             (window.height() + frameExtra.height()) * tppY);
    const QPointF topLeft = centredTopLeftTwips(QSizeF(area.width() * tppX, area.height() * tppY), windowTwips);
    window.move(area.left() + int(std::lround(topLeft.x() / tppX)),
                area.top() + int(std::lround(topLeft.y() / tppY)));
}

QString MediaFolderPath()
{
    return platform::applicationFolder() + QStringLiteral("/../../Media");
}
