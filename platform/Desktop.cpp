/*
 * Thin wrappers over Qt application services: a modal message box with a mapped icon, a beep that
 * also emits the shared DesktopEvents signal, a busy pointer tracked by one flag, event
 * processing, and the program folder. The DesktopEvents object is a function-local static created
 * on first use.
 */
#include "Desktop.h"

#include <QApplication>
#include <QCursor>

namespace platform {

QMessageBox::StandardButton messageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                                       QMessageBox::StandardButtons buttons)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(buttons);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    // exec returns the value of the standard button that was pressed.
    return QMessageBox::StandardButton(box.exec());
}

void beep()
{
    QApplication::beep();
    emit desktopEvents().beeped();
}

namespace {
bool busyShown = false;
}

void setBusyPointer(bool busy)
{
    // Qt's override cursors stack, so repeated calls are skipped. At most one override is pushed,
    // and a single clear always removes it.
    if (busy == busyShown)
        return;
    busyShown = busy;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

bool busyPointerShown() { return busyShown; }

void processPendingEvents() { QCoreApplication::processEvents(); }

QString applicationFolder() { return QCoreApplication::applicationDirPath(); }

DesktopEvents& desktopEvents()
{
    // Created on the first call; beep and every observer share this one instance.
    static DesktopEvents events;
    return events;
}

} // namespace platform
