#pragma once
#include "EffectPlan.h"
#include "EffectSettingsOf.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QTimer>
#include <vector>

namespace effects {

// Runs a display effect on the event loop: the transition (if enabled), the dissolve passes and
// the main effect, one step per delay. The host repaints the region frameChanged() names with currentFrame(),
// which composes only what changed since the frame it last returned.
class EffectAnimator : public QObject {
    Q_OBJECT
public:
    explicit EffectAnimator(QObject* parent = nullptr);

    // Animates from `from` (what is on screen now) to `to` (same size). A run still going is
    // finished first. With Transparent on, the frames carry the transparent colour as alpha 0.
    void start(const QImage& from, const QImage& to, const EffectParams& params);
    // The same with the legs already planned (planEffect()), as a host does that plans beside its window.
    void start(std::vector<EffectPhase> phases);
    // Jumps to the final picture and ends the run (cancel keys, a new picture).
    void finishNow();
    bool isRunning() const;
    QImage currentFrame() const;

signals:
    // `changed`: where the frame differs from the one before, in frame coordinates.
    void frameChanged(const QRegion& changed);
    void finished();

private:
    void tick();
    void scheduleNextTick();
    bool enterNextPhase();

    std::vector<EffectPhase> phases_;
    std::size_t phaseIndex_ = 0;
    bool running_ = false;
    int step_ = 0;
    QImage finalFrame_;
    mutable QImage frameCache_;
    mutable int cachedStep_ = -1; // the step of the current phase frameCache_ holds; -1 for none
    QRegion wholeFrame() const;
    QElapsedTimer phaseClock_;
    QTimer timer_;
};

} // namespace effects
