#pragma once
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Labels of the informational windows, laid out in twips.
namespace info {

enum class Align { Left, Centre };

// The small dialog font the windows were laid out for (8 points).
QFont dialogFont();

// A label at a position and size in twips. Where its text needs more room than the layout gives at this
// screen's DPI and font, the label grows (about its centre when centred, to the right otherwise) rather than clip,
// staying inside its parent, which must have its size already.
QLabel* twipsLabel(QWidget* parent, const char* name, const QString& text, Align align, double left, double top,
                   double width, double height);

} // namespace info
