#pragma once
#include <QColor>

namespace effects {

// Every display-effect setting a control holds, in the units the controls expose:
// effect numbers 0..113, grain in pixels (1..256), delay in milliseconds (0..255).
struct EffectParams {
    int mainEffect = 0;
    int mainGrain = 8;
    int mainDelay = 10;

    bool transitionEnabled = false;
    int transitionEffect = 1;
    int transitionGrain = 8;
    int transitionDelay = 10;
    int transitionStyle = 0;              // 0 solid .. 6 diagonal cross
    QColor transitionBackColor = Qt::black;
    QColor transitionForeColor = Qt::white;

    int dissolveMode = 0;                 // number of dissolve passes, 0..3
    int dissolveEffect1 = 0;
    int dissolveEffect2 = 0;
    int dissolveEffect3 = 0;

    bool wandEnabled = false;
    int wandWidth = 4;                    // also the roller size of the roll effects
    QColor wandColor = Qt::red;

    bool transparent = false;
    QColor transparentColor = Qt::black;
};

} // namespace effects
