#include "EffectReveal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>

namespace {

bool isOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        if (!std::all_of(line, line + pixels.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return false;
    }
    return true;
}

} // namespace

// Where a plan made beside the window's thread is delivered: nowhere once the reveal is gone.
struct EffectReveal::PlanMailbox {
    QMutex mutex;
    EffectReveal* receiver = nullptr;
};

EffectReveal::EffectReveal(QWidget* control)
    : QObject(control), control_(control), mailbox_(std::make_shared<PlanMailbox>())
{
    mailbox_->receiver = this;
    // A step repaints only what it changed.
    connect(&animator_, &effects::EffectAnimator::frameChanged, control_,
            [this](const QRegion& changed) { control_->update(changed.translated(area_.topLeft())); });
    connect(&animator_, &effects::EffectAnimator::finished, this, &EffectReveal::stop);
}

EffectReveal::~EffectReveal()
{
    // A delivery already posted goes with this object's pending events.
    QMutexLocker lock(&mailbox_->mutex);
    mailbox_->receiver = nullptr;
}

QRect EffectReveal::clippedByAncestors(QRect rect) const
{
    QPoint offset; // where the widget reached so far lies in the control's coordinates
    for (const QWidget* widget = control_; !widget->isWindow() && widget->parentWidget();
         widget = widget->parentWidget()) {
        offset -= widget->pos();
        rect &= QRect(offset, widget->parentWidget()->size());
    }
    return rect;
}

QRect EffectReveal::visibleArea() const { return clippedByAncestors(control_->rect()); }

QImage EffectReveal::screenBehind() const
{
    const QRect reach = clippedByAncestors(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QWidget* parent = control_->parentWidget();
    QImage image;
    if (parent && !reach.isEmpty())
        image = parent->grab(reach.translated(control_->pos())).toImage();
    if (!image.isNull() && image.size() != reach.size())
        image = image.scaled(reach.size()); // a screen of more than one device pixel per pixel
    if (image.isNull()) {
        // No parent to grab from: the control stands on its window's background.
        image = QImage(control_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(control_->palette().color(QPalette::Window));
        return image;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setOffset(reach.topLeft());
    return image;
}

void EffectReveal::start(const QImage& from, const QImage& to, const QRect& area, const effects::EffectParams& params)
{
    if (to.size().isEmpty() || to.size() != area.size())
        return;
    if (isRunning())
        stop();
    area_ = area;
    // The grab's part under the area; where it falls short (the control grew past it), the window's background.
    QImage start(area.size(), QImage::Format_ARGB32_Premultiplied);
    start.fill(control_->palette().color(QPalette::Window));
    {
        QPainter painter(&start);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(from.offset() - area.topLeft(), from);
    }
    startFrame_ = start;
    finalFrame_ = to;
    opaqueFrames_ = isOpaque(start) && isOpaque(to);
    controlWasOpaque_ = control_->testAttribute(Qt::WA_OpaquePaintEvent);
    if (opaqueFrames_)
        control_->setAttribute(Qt::WA_OpaquePaintEvent);
    planning_ = true;
    const quint64 plan = ++plansStarted_;
    qApp->installEventFilter(this);
    control_->update();
    // Rank maps, fills and blends at screen size take longer than a window may stall.
    QThreadPool::globalInstance()->start([mailbox = mailbox_, plan, start, to, params] {
        std::vector<effects::EffectPhase> phases = effects::planEffect(start, to, params);
        QMutexLocker lock(&mailbox->mutex);
        if (EffectReveal* receiver = mailbox->receiver)
            QMetaObject::invokeMethod(
                receiver, [receiver, plan, phases = std::move(phases)] { receiver->planned(plan, phases); },
                Qt::QueuedConnection);
    });
}

void EffectReveal::planned(quint64 plan, std::vector<effects::EffectPhase> phases)
{
    if (!planning_ || plan != plansStarted_)
        return; // stopped, or started again, meanwhile
    planning_ = false;
    animator_.start(std::move(phases));
    if (!animator_.isRunning())
        stop();
}

QImage EffectReveal::currentFrame() const
{
    if (planning_)
        return startFrame_;
    return animator_.isRunning() ? animator_.currentFrame() : finalFrame_;
}

void EffectReveal::stop()
{
    planning_ = false;
    qApp->removeEventFilter(this);
    if (animator_.isRunning())
        animator_.finishNow();
    if (opaqueFrames_)
        control_->setAttribute(Qt::WA_OpaquePaintEvent, controlWasOpaque_);
    opaqueFrames_ = false;
    control_->update();
}

void EffectReveal::paintCurrentFrame(QPainter& painter) const
{
    if (opaqueFrames_)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area_.topLeft(), currentFrame());
}

bool EffectReveal::cancels(const QEvent* event) const
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return cancelMode_ == kAnyKey || (cancelMode_ == kEscKey && key == Qt::Key_Escape) ||
               (cancelMode_ == kEnterKey && (key == Qt::Key_Return || key == Qt::Key_Enter)) ||
               (cancelMode_ == kSpaceKey && key == Qt::Key_Space);
    }
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        return (cancelMode_ == kLeftButton && button == Qt::LeftButton) ||
               (cancelMode_ == kRightButton && button == Qt::RightButton);
    }
    case QEvent::MouseMove: return cancelMode_ == kMouseMove;
    default: return false;
    }
}

bool EffectReveal::eventFilter(QObject* watched, QEvent* event)
{
    // While an effect runs, the chosen key or mouse action anywhere in the program shows the final picture.
    if (isRunning() && cancels(event)) {
        stop();
        return event->type() == QEvent::KeyPress;
    }
    return QObject::eventFilter(watched, event);
}
