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
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void refuseTitleBarClose(QWidget* window)
{
    window->installEventFilter(new TitleBarCloseRefuser(window));
}

} // namespace platform
