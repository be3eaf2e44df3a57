#include "EffectSettingsExchange.h"

#include "Pixora.h"

EffectSettingsRecord readEffectSettings(const Pixora& pixo)
{
    EffectSettingsRecord s;
    s.MainEffect = qint16(pixo.MainEffect());
    s.MainGrain = qint16(pixo.MainGrain());
    s.MainDelay = qint16(pixo.MainDelay());
    s.DissolveMode = qint16(pixo.DissolveMode());
    s.DissolveEffect1 = qint16(pixo.DissolveEffect1());
    s.DissolveEffect2 = qint16(pixo.DissolveEffect2());
    s.DissolveEffect3 = qint16(pixo.DissolveEffect3());
    s.TransitionEnabled = pixo.TransitionEnabled();
    s.TransitionEffect = qint16(pixo.TransitionEffect());
    s.TransitionGrain = qint16(pixo.TransitionGrain());
    s.TransitionDelay = qint16(pixo.TransitionDelay());
    s.TransitionStyle = qint16(pixo.TransitionStyle());
    s.TransitionBackColor = pixo.TransitionBackColor();
    s.TransitionForeColor = pixo.TransitionForeColor();
    s.EffectsEnabled = pixo.EffectsEnabled();
    s.Transparent = pixo.Transparent();
    s.TransparentColor = pixo.TransparentColor();
    s.WandEnabled = pixo.WandEnabled();
    s.WandColor = pixo.WandColor();
    s.WandWidth = qint16(pixo.WandWidth());
    return s;
}

void writeEffectSettings(const EffectSettingsRecord& s, Pixora& pixo)
{
    pixo.setMainEffect(s.MainEffect);
    pixo.setMainGrain(s.MainGrain);
    pixo.setMainDelay(s.MainDelay);
    pixo.setDissolveMode(s.DissolveMode);
    pixo.setDissolveEffect1(s.DissolveEffect1);
    pixo.setDissolveEffect2(s.DissolveEffect2);
    pixo.setDissolveEffect3(s.DissolveEffect3);
    pixo.setTransitionEnabled(s.TransitionEnabled);
    pixo.setTransitionEffect(s.TransitionEffect);
    pixo.setTransitionGrain(s.TransitionGrain);
    pixo.setTransitionDelay(s.TransitionDelay);
    pixo.setTransitionStyle(s.TransitionStyle);
    pixo.setTransitionBackColor(s.TransitionBackColor);
    pixo.setTransitionForeColor(s.TransitionForeColor);
    pixo.setEffectsEnabled(s.EffectsEnabled);
    pixo.setTransparent(s.Transparent);
    pixo.setTransparentColor(s.TransparentColor);
    pixo.setWandEnabled(s.WandEnabled);
    pixo.setWandColor(s.WandColor);
    pixo.setWandWidth(s.WandWidth);
}
