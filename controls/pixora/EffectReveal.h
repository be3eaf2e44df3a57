#pragma once
#include "EffectAnimator.h"

#include <QImage>
#include <QObject>

class QWidget;

// Shows a control's new picture through the display effects, and cuts the effect short on the key or mouse
// action its cancel mode names. The control paints currentFrame() while an effect runs.
class EffectReveal : public QObject {
    Q_OBJECT
public:
    enum CancelModes { kNone, kEscKey, kEnterKey, kSpaceKey, kAnyKey, kLeftButton, kRightButton, kMouseMove };

    explicit EffectReveal(QWidget* control);

    int cancelMode() const { return cancelMode_; }
    void setCancelMode(int mode) { cancelMode_ = mode; }

    // What the screen shows where the control stands: where an effect starts from.
    QImage screenBehind() const;
    // Runs the effects from `from` to `to`, the picture as the control paints it at its current size.
    void start(const QImage& from, const QImage& to, const effects::EffectParams& params);
    // Ends a running effect at its final picture.
    void stop();
    bool isRunning() const { return animator_.isRunning(); }
    QImage currentFrame() const { return animator_.currentFrame(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool cancels(const QEvent* event) const;

    QWidget* control_;
    effects::EffectAnimator animator_;
    int cancelMode_ = kNone;
};
