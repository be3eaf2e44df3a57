#pragma once
#include <QRect>
#include <QSize>

class QWidget;

// Window layouts are given in twips (1/1440 inch); the screen's real DPI turns them into pixels.
namespace platform {

constexpr double kTwipsPerInch = 1440.0;

double twipsPerPixelX();
double twipsPerPixelY();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);

QRect twipsRect(double left, double top, double width, double height);
QSize twipsSize(double width, double height);

// Places a child at a position and size given in twips, relative to its parent.
void placeTwips(QWidget* widget, double left, double top, double width, double height);

// Gives a window a client area of the given size in twips.
void sizeWindowTwips(QWidget* window, double width, double height);

// Centres a window on the screen: top first, then left, from the window's size.
void centreOnScreen(QWidget* window);

} // namespace platform
