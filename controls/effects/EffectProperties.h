#pragma once
#include "EffectParams.h"

namespace effects {

// The seventeen effect settings as the image and video controls expose them as properties: numbers kept as
// written, colours as red + 256 × green + 65536 × blue.
struct EffectProperties {
    int mainEffect = 0;
    int mainGrain = 1;
    int mainDelay = 0;
    bool transitionEnabled = false;
    int transitionEffect = 0;
    int transitionGrain = 1;
    int transitionDelay = 0;
    int transitionStyle = 0;
    qint32 transitionBackColor = 0;
    qint32 transitionForeColor = 0xFFFFFF;
    int dissolveMode = 0;
    int dissolveEffect1 = 0;
    int dissolveEffect2 = 0;
    int dissolveEffect3 = 0;
    bool wandEnabled = false;
    int wandWidth = 1;
    qint32 wandColor = 0xFFFFFF;

    // The engine's settings for these properties (no transparency: the controls cut that out themselves).
    EffectParams toParams() const;
};

} // namespace effects
