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
    start(planEffect(from, to, params));
}

void EffectAnimator::start(std::vector<EffectPhase> phases)
{
    finishNow();
    if (phases.empty())
        return;
    phases_ = std::move(phases);
    finalFrame_ = phases_.back().to;
    phaseIndex_ = 0;
    step_ = 0;
    running_ = true;
    cachedStep_ = -1;
    if (phases_[0].steps == 0 && !enterNextPhase())
        return;
    emit frameChanged(wholeFrame());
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
    cachedStep_ = -1;
    emit frameChanged(QRegion(finalFrame_.rect()));
    emit finished();
}

bool EffectAnimator::isRunning() const { return running_; }

QImage EffectAnimator::currentFrame() const
{
    if (!running_)
        return finalFrame_;
    const EffectPhase& phase = phases_[phaseIndex_];
    if (cachedStep_ < 0)
        composeFrameInto(frameCache_, phase.effect, phase.from, phase.to, step_, phase.grain, phase.style);
    else if (cachedStep_ != step_)
        composeRegionInto(frameCache_,
                          changedRegion(phase.effect, phase.to.size(), phase.grain, cachedStep_, step_, phase.style),
                          phase.effect, phase.from, phase.to, step_, phase.grain, phase.style);
    cachedStep_ = step_;
    return frameCache_;
}

QRegion EffectAnimator::wholeFrame() const { return QRegion(finalFrame_.rect()); }

void EffectAnimator::tick()
{
    const EffectPhase& phase = phases_[phaseIndex_];
    const int before = step_;
    if (phase.delayMs == 0)
        ++step_;
    else
        step_ = std::max(step_, int(phaseClock_.elapsed() / phase.delayMs));
    if (step_ >= phase.steps) {
        if (!enterNextPhase())
            return;
        emit frameChanged(wholeFrame());
    } else {
        emit frameChanged(changedRegion(phase.effect, phase.to.size(), phase.grain, before, step_, phase.style));
    }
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
    // The cached frame may be of any step of the phase before: the next one is composed whole.
    cachedStep_ = -1;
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
