#pragma once
#include <QStringList>

class QWidget;

// Every label, push button, check box, option button and frame caption of a window whose text does not fit the
// control, as "name: "text" needs N px, has M px". Empty when every caption shows whole.
QStringList captionsCutOff(const QWidget* window);
