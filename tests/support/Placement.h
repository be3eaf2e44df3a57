#pragma once
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;

// Whether a control sits where the design puts it (in twips, relative to its holder), within the
// pixel that rounding twips may move each of its edges by.
bool placedAt(const QWidget* control, double left, double top, double width, double height);

// The controls of a window (not of the dialogs it owns) that stick out of the control holding
// them, or overlap another control in the same holder, as "name: ..." lines. Controls that
// are hidden, and the window's menu bar, do not count. Empty when every control has its own
// room.
QStringList controlsOutOfPlace(const QWidget* window);

// Captions cut off and controls out of place in a window and in each of its dialogs, shown in
// turn, each line headed by the dialog's name. Empty when every window looks whole.
QStringList layoutFaults(QWidget* window, const std::vector<std::unique_ptr<QWidget>>& dialogs);
