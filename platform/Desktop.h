#pragma once
#include <QMessageBox>
#include <QObject>
#include <QString>

class QWidget;

// The desktop services the windows use: message boxes, the beep, the busy pointer, letting queued events run,
// and the program's own folder.
namespace platform {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };

// Shows a modal message box and returns the button the user pressed.
QMessageBox::StandardButton messageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Sounds the system beep; beeps are also announced through desktopEvents() so they can be observed.
void beep();

// Shows or clears the busy (hourglass) pointer over the whole program. Calls do not nest: the last one wins.
void setBusyPointer(bool busy);
bool busyPointerShown();

// Lets queued window events (repaints, timers, notifications) run now.
void processPendingEvents();

// The folder of the running program, without a trailing separator.
QString applicationFolder();

class DesktopEvents : public QObject {
    Q_OBJECT
signals:
    void beeped();
};
DesktopEvents& desktopEvents();

} // namespace platform
