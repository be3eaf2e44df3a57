#pragma once
// Tests play sound into a simulated device rather than whatever sound server the machine has:
// it keeps the control's clock the way a real device does (buffer and latency), in silence.
#include "NullAudioOutput.h"

inline void useSimulatedSoundDevice()
{
    movra::setDefaultAudioOutputFactory(movra::NullAudioOutput::factory({40000, 25000}));
}
