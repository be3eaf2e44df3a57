#include "EffectAnimator.h"

#include <algorithm>

namespace effects {

EffectAnimator::EffectAnimator(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &EffectAnimator::tick);
}

void EffectAnimator::start(const QImage& from, const QImage& to, const EffectParams& params)
{
    finishNow();
    phases_ = planEffect(from, to, params);
    finalFrame_ = phases_.back().to;
    phaseIndex_ = 0;
    step_ = 0;
    running_ = true;
    if (phases_[0].steps == 0 && !enterNextPhase())
        return;
    frameDirty_ = true;
    emit frameChanged();
    phaseClock_.start();
    scheduleNextTick();
}

void EffectAnimator::finishNow()
{
    if (!running_)
        return;
    timer_.stop();
    running_ = false;
    phases_.clear();
    frameCache_ = QImage();
    frameDirty_ = false;
    emit frameChanged();
    emit finished();
}

bool EffectAnimator::isRunning() const { return running_; }

QImage EffectAnimator::currentFrame() const
{
    if (!running_)
        return finalFrame_;
    if (frameDirty_) {
        const EffectPhase& phase = phases_[phaseIndex_];
        composeFrameInto(frameCache_, phase.effect, phase.from, phase.to, step_, phase.grain, phase.style);
        frameDirty_ = false;
    }
    return frameCache_;
}

void EffectAnimator::tick()
{
    const EffectPhase& phase = phases_[phaseIndex_];
    if (phase.delayMs == 0)
        ++step_;
    else
        step_ = std::max(step_, int(phaseClock_.elapsed() / phase.delayMs));
    if (step_ >= phase.steps && !enterNextPhase())
        return;
    frameDirty_ = true;
    emit frameChanged();
    scheduleNextTick();
}

bool EffectAnimator::enterNextPhase()
{
    // The finished phase left its target on screen, which is where the next one starts; phases without
    // steps pass at once.
    do {
        if (++phaseIndex_ >= phases_.size()) {
            finishNow();
            return false;
        }
    } while (phases_[phaseIndex_].steps == 0);
    step_ = 0;
    phaseClock_.restart();
    return true;
}

void EffectAnimator::scheduleNextTick()
{
    const EffectPhase& phase = phases_[phaseIndex_];
    // Steps fall due at whole multiples of the delay from the phase's start, so a slow frame does not
    // stretch the effect.
    const qint64 due = qint64(step_ + 1) * phase.delayMs;
    timer_.start(int(std::max<qint64>(0, due - phaseClock_.elapsed())));
}

} // namespace effects
