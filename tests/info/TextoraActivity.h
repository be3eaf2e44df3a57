#pragma once
#include "EffectAnimator.h"
#include "Textora.h"

#include <QTimer>

// Whether the label still has a timer or an effect running: a stopped label must have none.
inline bool anythingRunning(const Textora& label)
{
    for (const QTimer* timer : label.findChildren<QTimer*>())
        if (timer->isActive())
            return true;
    for (const effects::EffectAnimator* animator : label.findChildren<effects::EffectAnimator*>())
        if (animator->isRunning())
            return true;
    return false;
}
