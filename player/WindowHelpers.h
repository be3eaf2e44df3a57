#pragma once
#include <QPointF>
#include <QSizeF>
#include <QString>

class QWidget;

// The player's shared window routines: every window it sizes gets the same fixed size, centred on the screen,
// and the demonstration media sit two folders above the program.

constexpr double kFormWidthTwips = 9600;
constexpr double kFormHeightTwips = 7320;

// Sets the window to its normal state, 9600 x 7320 twips including its frame, centred on the screen.
void SizeAndCentreForm(QWidget& window);

// Where a window of `window` twips lands when centred on a screen of `screen` twips: top and left are half of
// what is left over, fractions kept (a window taller than the screen gets a negative top).
QPointF centredTopLeftTwips(const QSizeF& screen, const QSizeF& window);

// The program's folder followed by "/../../Media", neither checked nor simplified.
QString MediaFolderPath();
