/*
 * Turns the integer colour properties into QColor values and copies every other setting across
 * unchanged, so the engine gets an EffectParams from what the controls expose.
 */
#include "EffectProperties.h"

namespace effects {
namespace {

// Splits a packed colour into its three low bytes: bits 0–7 are red, 8–15 green, 16–23 blue. For
// example, 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor colourFromValue(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

EffectParams EffectProperties::toParams() const
{
    EffectParams p;
    p.mainEffect = mainEffect;
    p.mainGrain = mainGrain;
    p.mainDelay = mainDelay;
    p.transitionEnabled = transitionEnabled;
    p.transitionEffect = transitionEffect;
    p.transitionGrain = transitionGrain;
    p.transitionDelay = transitionDelay;
    p.transitionStyle = transitionStyle;
    p.transitionBackColor = colourFromValue(transitionBackColor);
    p.transitionForeColor = colourFromValue(transitionForeColor);
    p.dissolveMode = dissolveMode;
    p.dissolveEffect1 = dissolveEffect1;
    p.dissolveEffect2 = dissolveEffect2;
    p.dissolveEffect3 = dissolveEffect3;
    p.wandEnabled = wandEnabled;
    p.wandWidth = wandWidth;
    p.wandColor = colourFromValue(wandColor);
    p.transparent = false;
    return p;
}

} // namespace effects
