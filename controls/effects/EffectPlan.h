#pragma once
#include "EffectFrames.h"
#include "EffectSettingsOf.h"

#include <QImage>
#include <vector>

namespace effects {

// One leg of a display effect: `effect` animates from `from` to `to`.
struct EffectPhase {
    int effect = 0;
    QImage from;
    QImage to;
    int grain = 1;
    int delayMs = 0;
    FrameStyle style;
    int steps = 0;
};

// The legs that show `to` over `from`: the transition onto its fill, then one leg per dissolve
// pass (each laying down the next blend towards the new picture), then the main effect. A picture too large
// to animate gets a single leg without steps.
std::vector<EffectPhase> planEffect(const QImage& from, const QImage& to, const EffectParams& params);

} // namespace effects
