/*
 * Installs event filters that the window owns, so each filter lives as long as its window. One
 * filter swallows close events that arrive spontaneously; the other undoes minimising.
 */
#include "TitleBar.h"

#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

class TitleBarCloseRefuser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only a close the desktop asks for arrives as a spontaneous event.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            // Ignoring the event and returning true keeps the window open. A close from close() is
            // not spontaneous and passes through.
            event->ignore();
            return true;
        }
        return false;
    }
};

class MinimizeRefuser : public QObject {
public:
    explicit MinimizeRefuser(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Restoring is queued so it runs after the current state change has finished.
        if (event->type() == QEvent::WindowStateChange && (window_->windowState() & Qt::WindowMinimized)) {
            // Not from inside the state change itself.
            QMetaObject::invokeMethod(
                this, [this] { window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized); },
                Qt::QueuedConnection);
        }
        // The event always continues to the window.
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void refuseTitleBarClose(QWidget* window) { window->installEventFilter(new TitleBarCloseRefuser(window)); }

void refuseMinimize(QWidget* window) { window->installEventFilter(new MinimizeRefuser(window)); }

} // namespace platform
