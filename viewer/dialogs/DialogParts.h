#pragma once
#include <QColor>
#include <QString>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

// The pieces the image operation dialogs share: their light grey look, captioned controls placed in twips, and
// the conversion of typed numbers to 16-bit whole numbers.
namespace dialogparts {

constexpr QRgb kLightGrey = qRgb(192, 192, 192);

void paintBackground(QWidget* widget, const QColor& colour);
void paintText(QWidget* widget, const QColor& colour);

// A push button that is never the window's default: Enter clicks it only while it has the focus.
QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, double left, double top,
                        double width, double height);
QLabel* label(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
              double height);

// The dialogs have no default and no cancel button: Esc does nothing, and Enter acts only on a focused push
// button. Returns true when the key was dealt with here.
bool handleDialogKey(QKeyEvent* event, QWidget* focused);

// Nearest whole number (a half goes to the even neighbour), held within the 16-bit range instead of wrapping.
qint16 toInteger16(double value);

} // namespace dialogparts
