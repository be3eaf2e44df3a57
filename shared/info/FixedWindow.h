#pragma once
#include <QColor>

class QDialog;

namespace info {

// Dresses an informational window: its background colour, the dialog font, its size in
// twips and fixed there, and no title-bar close or minimize, which its design does not have.
void dressFixedWindow(QDialog& window, const QColor& background, double widthTwips, double heightTwips);

} // namespace info
