#include "Pixora.h"

#include "EffectAnimator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Showing a new picture through the display effects, and the key or mouse action that cuts an effect short.

QImage Pixora::renderedPicture() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!shown_.isNull() && showImage_) {
        QPainter painter(&image);
        paintFramed(painter, image.rect());
    }
    return image;
}

QImage Pixora::screenBehind() const
{
    QWidget* parent = parentWidget();
    QImage image;
    if (parent)
        image = parent->grab(geometry()).toImage();
    if (image.size() != size())
        image = image.isNull() ? QImage() : image.scaled(size());
    if (image.isNull()) {
        image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(palette().color(QPalette::Window));
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void Pixora::setVisible(bool visible)
{
    if (!visible) {
        stopEffect();
        QWidget::setVisible(false);
        return;
    }
    // Grab what lies behind before this control covers it: the effect starts from there.
    const bool reveal = revealPending_ && effectsEnabled_ && !shown_.isNull() && !isVisible() && !size().isEmpty();
    const QImage before = reveal ? screenBehind() : QImage();
    revealPending_ = false;
    QWidget::setVisible(true);
    if (reveal)
        revealWithEffects(before);
}

void Pixora::revealWithEffects(const QImage& from)
{
    if (size().isEmpty())
        return;
    // A picture shown at its natural size may have resized the control since the screen was grabbed.
    const QImage start = from.size() == size() ? from : from.scaled(size());
    animator_->start(start, renderedPicture(), effects_.toParams());
    if (!animator_->isRunning())
        return;
    qApp->installEventFilter(this);
    update();
}

bool Pixora::effectRunning() const
{
    return animator_->isRunning();
}

void Pixora::stopEffect()
{
    qApp->removeEventFilter(this);
    if (animator_->isRunning())
        animator_->finishNow();
    update();
}

bool Pixora::cancelsEffect(const QEvent* event) const
{
    enum { kNone, kEscKey, kEnterKey, kSpaceKey, kAnyKey, kLeftButton, kRightButton, kMouseMove };
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return cancelMode_ == kAnyKey || (cancelMode_ == kEscKey && key == Qt::Key_Escape)
            || (cancelMode_ == kEnterKey && (key == Qt::Key_Return || key == Qt::Key_Enter))
            || (cancelMode_ == kSpaceKey && key == Qt::Key_Space);
    }
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        return (cancelMode_ == kLeftButton && button == Qt::LeftButton)
            || (cancelMode_ == kRightButton && button == Qt::RightButton);
    }
    case QEvent::MouseMove:
        return cancelMode_ == kMouseMove;
    default:
        return false;
    }
}

bool Pixora::eventFilter(QObject* watched, QEvent* event)
{
    // While an effect runs, the chosen key or mouse action anywhere in the program shows the final picture.
    if (animator_->isRunning() && cancelsEffect(event)) {
        stopEffect();
        return event->type() == QEvent::KeyPress;
    }
    return QWidget::eventFilter(watched, event);
}
