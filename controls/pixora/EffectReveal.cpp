#include "EffectReveal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

EffectReveal::EffectReveal(QWidget* control) : QObject(control), control_(control)
{
    connect(&animator_, &effects::EffectAnimator::frameChanged, control_, qOverload<>(&QWidget::update));
    connect(&animator_, &effects::EffectAnimator::finished, this, &EffectReveal::stop);
}

QImage EffectReveal::screenBehind() const
{
    const QSize size = control_->size();
    QWidget* parent = control_->parentWidget();
    QImage image;
    if (parent)
        image = parent->grab(control_->geometry()).toImage();
    if (image.size() != size)
        image = image.isNull() ? QImage() : image.scaled(size);
    if (image.isNull()) {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(control_->palette().color(QPalette::Window));
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void EffectReveal::start(const QImage& from, const QImage& to, const effects::EffectParams& params)
{
    if (to.size().isEmpty())
        return;
    // A picture shown at its natural size may have resized the control since the screen was grabbed.
    const QImage start = from.size() == to.size() ? from : from.scaled(to.size());
    animator_.start(start, to, params);
    if (!animator_.isRunning())
        return;
    qApp->installEventFilter(this);
    control_->update();
}

void EffectReveal::stop()
{
    qApp->removeEventFilter(this);
    if (animator_.isRunning())
        animator_.finishNow();
    control_->update();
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
    if (animator_.isRunning() && cancels(event)) {
        stop();
        return event->type() == QEvent::KeyPress;
    }
    return QObject::eventFilter(watched, event);
}
