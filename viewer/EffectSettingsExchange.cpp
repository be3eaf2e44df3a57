/*
 * Wraps the three-argument read and write of effect settings, fixing the order to
 * kViewerEffectOrder for the viewer's image control.
 */
#include "EffectSettingsExchange.h"

#include "Pixora.h"

EffectSettingsRecord readEffectSettings(const Pixora& pixo)
{
    EffectSettingsRecord settings;
    readEffectSettings(pixo, kViewerEffectOrder, settings);
    return settings;
}

void writeEffectSettings(const EffectSettingsRecord& settings, Pixora& pixo)
{
    writeEffectSettings(settings, kViewerEffectOrder, pixo);
}
