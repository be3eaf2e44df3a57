#include "WindowHelpers.h"

#include "Desktop.h"
#include "Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace {

// A window manager frames a window only once it is shown, and the frame counts towards the window's size. Nothing
// announces the frame's arrival, so after each showing the watcher looks for it for a short while and, when it
// differs from the one the window was sized with, sizes and centres the window again. Meanwhile the manager may
// still carry out its own first placement after ours, so a window found elsewhere is put back.
class FrameWatcher : public QObject {
public:
    explicit FrameWatcher(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(QStringLiteral("frameWatcher"));
        window.installEventFilter(this);
        look_.setInterval(kLookIntervalMs);
        connect(&look_, &QTimer::timeout, this, &FrameWatcher::lookForFrame);
    }

    QMargins sizedWith;
    QRect placedAt; // the whole window, frame included

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            looksLeft_ = kLooks;
            look_.start();
        }
        return false;
    }

private:
    static constexpr int kLookIntervalMs = 50;
    static constexpr int kLooks = 40; // two seconds: a window manager frames a new window well within that

    void lookForFrame()
    {
        if (--looksLeft_ <= 0 || !window_.isVisible())
            look_.stop();
        const QWindow* native = window_.windowHandle();
        if (!native || (native->frameMargins() == sizedWith && window_.frameGeometry() == placedAt))
            return;
        SizeAndCentreForm(window_);
    }

    QWidget& window_;
    QTimer look_;
    int looksLeft_ = 0;
};

FrameWatcher& frameWatcherOf(QWidget& window)
{
    // Found by name: without its own meta-object a typed search would match any child.
    if (auto* watcher = dynamic_cast<FrameWatcher*>(
            window.findChild<QObject*>(QStringLiteral("frameWatcher"), Qt::FindDirectChildrenOnly)))
        return *watcher;
    return *new FrameWatcher(window);
}

} // namespace

QPointF centredTopLeftTwips(const QSizeF& screen, const QSizeF& window)
{
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

void SizeAndCentreForm(QWidget& window)
{
    window.setWindowState(Qt::WindowNoState);

    // The twips size covers the frame. The native window knows its frame once it exists, under a window manager
    // only once it is shown: until then the frame counts as none, and the watcher sizes the window again.
    window.winId();
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    frameWatcherOf(window).sizedWith = frame;
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize target = platform::twipsSize(kFormWidthTwips, kFormHeightTwips) - frameExtra;
    if (window.minimumSize() == window.maximumSize())
        window.setFixedSize(target);
    else
        window.resize(target);

    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const double tppX = platform::twipsPerPixelX();
    const double tppY = platform::twipsPerPixelY();
    const QSizeF windowTwips((window.width() + frameExtra.width()) * tppX,
                             (window.height() + frameExtra.height()) * tppY);
    const QPointF topLeft = centredTopLeftTwips(QSizeF(area.width() * tppX, area.height() * tppY), windowTwips);
    const QPoint place(area.left() + int(std::lround(topLeft.x() / tppX)),
                       area.top() + int(std::lround(topLeft.y() / tppY)));
    window.move(place);
    frameWatcherOf(window).placedAt = QRect(place, window.size() + frameExtra);
}

QString MediaFolderPath() { return platform::applicationFolder() + QStringLiteral("/../../Media"); }
