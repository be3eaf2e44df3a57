#pragma once
#include <QtGlobal>

namespace effects {

// Every display-effect setting, named as the image and video controls' properties and declared in the order of
// the effects dialog's record. Effect numbers are 0..113, grains pixels per step, delays milliseconds per step,
// colours red + 256 × green + 65536 × blue. `Number` is the width the numbers are held in: int in the controls and
// the engine, 16 bits in the effects dialog's record.
template <class Number> struct EffectSettingsOf {
    Number MainEffect = 0;
    Number MainGrain = 1;
    Number MainDelay = 0;
    Number DissolveMode = 0; // number of dissolve passes, 0..3
    Number DissolveEffect1 = 0;
    Number DissolveEffect2 = 0;
    Number DissolveEffect3 = 0;
    bool TransitionEnabled = false;
    Number TransitionEffect = 0;
    Number TransitionGrain = 1;
    Number TransitionDelay = 0;
    Number TransitionStyle = 0; // 0 solid .. 6 diagonal cross
    bool WandEnabled = false;
    Number WandWidth = 1; // also the roller size of the roll effects
    qint32 TransitionBackColor = 0;
    qint32 TransitionForeColor = 0xFFFFFF;
    qint32 WandColor = 0xFFFFFF;
    bool EffectsEnabled = false;
    bool Transparent = false;
    qint32 TransparentColor = 0;

    bool operator==(const EffectSettingsOf&) const = default;
};

// The settings a control holds and hands to the effects engine.
using EffectParams = EffectSettingsOf<int>;

} // namespace effects
