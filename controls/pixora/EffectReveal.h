#pragma once
#include "EffectAnimator.h"

#include <QImage>
#include <QObject>
#include <QRect>

#include <memory>
#include <vector>

class QPainter;
class QWidget;

// Shows a control's new picture through the display effects, and cuts the effect short on the key or mouse
// action its cancel mode names. Only the part of the control the window shows is animated, so a picture far
// larger than the window costs no more than one that fits. The effect is planned (rank maps, fills, blends)
// beside the window's thread, which shows the starting frame meanwhile. The control paints through
// paintCurrentFrame() while an effect runs.
class EffectReveal : public QObject {
    Q_OBJECT
public:
    enum CancelModes { kNone, kEscKey, kEnterKey, kSpaceKey, kAnyKey, kLeftButton, kRightButton, kMouseMove };

    explicit EffectReveal(QWidget* control);
    ~EffectReveal() override;

    int cancelMode() const { return cancelMode_; }
    void setCancelMode(int mode) { cancelMode_ = mode; }

    // The part of the control the window shows, in the control's coordinates: the control clipped by every
    // widget it lies in.
    QRect visibleArea() const;
    // What the screen shows from the control's top-left corner to the edges of the widgets it lies in, so that
    // it still covers the control after a new picture resizes it: where an effect starts from. Its offset() is
    // its place in the control's coordinates.
    QImage screenBehind() const;
    // Runs the effects over `area` of the control from what `from` (a screenBehind()) shows there to `to`, that
    // area of the control as painted. The run counts as running from here, while it is still being planned.
    void start(const QImage& from, const QImage& to, const QRect& area, const effects::EffectParams& params);
    // Ends a running effect at its final picture.
    void stop();
    bool isRunning() const { return planning_ || animator_.isRunning(); }
    QImage currentFrame() const;
    QRect area() const { return area_; }
    // Paints the current frame at area().
    void paintCurrentFrame(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PlanMailbox;

    bool cancels(const QEvent* event) const;
    QRect clippedByAncestors(QRect rect) const;
    void planned(quint64 plan, std::vector<effects::EffectPhase> phases);

    QWidget* control_;
    effects::EffectAnimator animator_;
    QRect area_;
    QImage startFrame_; // shown while the run is planned
    QImage finalFrame_; // shown once it is over
    bool planning_ = false;
    quint64 plansStarted_ = 0; // tells a finished plan whether its run still stands
    std::shared_ptr<PlanMailbox> mailbox_;
    // Frames without a see-through pixel replace what is under them: no blending, and nothing of the window
    // painted beneath them first.
    bool opaqueFrames_ = false;
    bool controlWasOpaque_ = false;
    int cancelMode_ = kNone;
};
