#pragma once
#include <QtGlobal>

// The program-wide record of display-effect settings the effects dialog edits. The main window copies the
// control's properties in before the dialog opens and writes every field back after it closes. Colours are
// red + 256 × green + 65536 × blue. The video player uses all fields but the last three.
struct EffectSettingsRecord {
    qint16 MainEffect = 0;
    qint16 MainGrain = 0;
    qint16 MainDelay = 0;
    qint16 DissolveMode = 0;
    qint16 DissolveEffect1 = 0;
    qint16 DissolveEffect2 = 0;
    qint16 DissolveEffect3 = 0;
    bool TransitionEnabled = false;
    qint16 TransitionEffect = 0;
    qint16 TransitionGrain = 0;
    qint16 TransitionDelay = 0;
    qint16 TransitionStyle = 0;
    bool WandEnabled = false;
    qint16 WandWidth = 0;
    qint32 TransitionBackColor = 0;
    qint32 TransitionForeColor = 0;
    qint32 WandColor = 0;
    bool EffectsEnabled = false;
    bool Transparent = false;
    qint32 TransparentColor = 0;

    bool operator==(const EffectSettingsRecord&) const = default;
};

// The one instance, alive for the whole run.
extern EffectSettingsRecord EffectSettings;
