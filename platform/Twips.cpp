/*
 * Converts twip measurements to pixels using the primary screen's logical DPI, falling back to 96
 * when there is no screen, and applies them to widget geometry. It also centres a window on its
 * screen from its frame size.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace platform {
namespace {

constexpr double kFallbackDpi = 96.0;

double screenDpiX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 DPI gives 1440 / 96 = 15 twips per pixel.
    return screen ? screen->logicalDotsPerInchX() : kFallbackDpi;
}

double screenDpiY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
}

} // namespace

double twipsPerPixelX() { return kTwipsPerInch / screenDpiX(); }
double twipsPerPixelY() { return kTwipsPerInch / screenDpiY(); }

// At 96 DPI, 1440 twips give 96 pixels; lround sends halves away from zero.
int twipsToPixelsX(double twips) { return int(std::lround(twips / twipsPerPixelX())); }
int twipsToPixelsY(double twips) { return int(std::lround(twips / twipsPerPixelY())); }

QRect twipsRect(double left, double top, double width, double height)
{
    // Each value is rounded on its own, so the right edge may differ by a pixel from converting
    // left + width.
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

QSize twipsSize(double width, double height) { return QSize(twipsToPixelsX(width), twipsToPixelsY(height)); }

void placeTwips(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

void sizeWindowTwips(QWidget* window, double width, double height) { window->resize(twipsSize(width, height)); }

void centreOnScreen(QWidget* window)
{
    // The window's own screen is preferred; with no screen at all, the window is left where it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The frame geometry includes the decorations, so the whole window is centred.
    const QSize size = window->frameGeometry().size();
    // Offsetting by the area's left and top handles screens that do not sit at the origin.
    window->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

} // namespace platform
