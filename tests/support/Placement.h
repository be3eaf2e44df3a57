#pragma once
#include <QStringList>

class QWidget;

// The controls of a window (not of the dialogs it owns) that stick out of the control holding
// them, or overlap another control in the same holder, as "name: ..." lines. Controls that
// are hidden, and the window's menu bar, do not count. Empty when every control has its own
// room.
QStringList controlsOutOfPlace(const QWidget* window);
