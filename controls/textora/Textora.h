#pragma once
#include "Effect.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace effects {
class EffectAnimator;
}

// The animated label control: shows its Caption word-wrapped and centred, and while it is shown with
// AnimationEnabled it runs cycles: each cycle raises AnimationCycle (so the host can pick this cycle's colour and
// effect), brings the text in DisplayColor on through effect TransitionEffect, then holds it for HoldTime.
// Everything runs on timers of the event loop; hiding the control or switching the animation off stops them.
// Colours are red + 256 × green + 65536 × blue.
class Textora : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(qint32 DisplayColor READ DisplayColor WRITE setDisplayColor)
    Q_PROPERTY(int TransitionEffect READ TransitionEffect WRITE setTransitionEffect)
    Q_PROPERTY(int TransitionGrain READ TransitionGrain WRITE setTransitionGrain)
    Q_PROPERTY(int TransitionDelay READ TransitionDelay WRITE setTransitionDelay)
    Q_PROPERTY(int HoldTime READ HoldTime WRITE setHoldTime)
    Q_PROPERTY(bool AnimationEnabled READ AnimationEnabled WRITE setAnimationEnabled)

public:
    explicit Textora(QWidget* parent = nullptr);
    ~Textora() override;

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    qint32 DisplayColor() const { return displayColor_; }
    void setDisplayColor(qint32 colour);
    // Effect number (0..113) the text comes on with; numbers outside the catalogue show it at once.
    int TransitionEffect() const { return transitionEffect_; }
    void setTransitionEffect(int effect) { transitionEffect_ = effect; }
    // Pixels the effect advances per step (1..256) and milliseconds between steps (0..255).
    int TransitionGrain() const { return transitionGrain_; }
    void setTransitionGrain(int grain);
    int TransitionDelay() const { return transitionDelay_; }
    void setTransitionDelay(int delayMs);
    // Milliseconds the finished text stays before the next cycle begins.
    int HoldTime() const { return holdTimeMs_; }
    void setHoldTime(int holdMs);
    bool AnimationEnabled() const { return animationEnabled_; }
    void setAnimationEnabled(bool enabled);

signals:
    // Raised at the start of every cycle, before the text comes on.
    void AnimationCycle();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Phase { Idle, Revealing, Holding };

    bool mayAnimate() const;
    void startOrStop();
    void stop();
    void beginCycle();
    void revealFinished();
    QFont shownFont() const;
    QColor backgroundColour() const;
    QImage textPicture(qint32 colour) const;
    QImage blankPicture() const;

    QString caption_;
    qint32 displayColor_ = 0;
    qint32 shownColor_ = 0; // the colour on screen; DisplayColor takes over at the next cycle
    int transitionEffect_ = int(effects::Effect::DoubleDiagTRBL);
    int transitionGrain_ = 4;
    int transitionDelay_ = 15;
    int holdTimeMs_ = 2500;
    bool animationEnabled_ = true;

    Phase phase_ = Phase::Idle;
    bool blank_ = false; // a run has begun and its first cycle has not brought the text on yet
    QTimer cycleTimer_{this};
    effects::EffectAnimator* animator_;
};
