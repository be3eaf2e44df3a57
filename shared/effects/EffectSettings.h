#pragma once
#include "EffectSettingsOf.h"

#include <span>
#include <variant>

class QObject;

// The program-wide record of display-effect settings the effects dialog edits: the controls' settings with the
// numbers held in 16 bits. The video player uses all fields but the last three.
using EffectSettingsRecord = effects::EffectSettingsOf<qint16>;

// The one instance, alive for the whole run.
extern EffectSettingsRecord EffectSettings;

// A field of the record and the control property of the same name that it is copied from and back into.
struct EffectField {
    const char* property;
    std::variant<qint16 EffectSettingsRecord::*, bool EffectSettingsRecord::*, qint32 EffectSettingsRecord::*> field;
};
#define EFFECT_FIELD(name)                                                                                             \
    EffectField { #name, &EffectSettingsRecord::name }

// The fields in the order each program copies them from its control and back: the image viewer all twenty, the
// transition colours and the transparency before the wand; the video player the wand before the transition
// colours, and no transparency.
inline constexpr EffectField kViewerEffectOrder[] = {
    EFFECT_FIELD(MainEffect),          EFFECT_FIELD(MainGrain),           EFFECT_FIELD(MainDelay),
    EFFECT_FIELD(DissolveMode),        EFFECT_FIELD(DissolveEffect1),     EFFECT_FIELD(DissolveEffect2),
    EFFECT_FIELD(DissolveEffect3),     EFFECT_FIELD(TransitionEnabled),   EFFECT_FIELD(TransitionEffect),
    EFFECT_FIELD(TransitionGrain),     EFFECT_FIELD(TransitionDelay),     EFFECT_FIELD(TransitionStyle),
    EFFECT_FIELD(TransitionBackColor), EFFECT_FIELD(TransitionForeColor), EFFECT_FIELD(EffectsEnabled),
    EFFECT_FIELD(Transparent),         EFFECT_FIELD(TransparentColor),    EFFECT_FIELD(WandEnabled),
    EFFECT_FIELD(WandColor),           EFFECT_FIELD(WandWidth),
};
inline constexpr EffectField kPlayerEffectOrder[] = {
    EFFECT_FIELD(MainEffect),          EFFECT_FIELD(MainGrain),         EFFECT_FIELD(MainDelay),
    EFFECT_FIELD(DissolveMode),        EFFECT_FIELD(DissolveEffect1),   EFFECT_FIELD(DissolveEffect2),
    EFFECT_FIELD(DissolveEffect3),     EFFECT_FIELD(TransitionEnabled), EFFECT_FIELD(TransitionEffect),
    EFFECT_FIELD(TransitionGrain),     EFFECT_FIELD(TransitionDelay),   EFFECT_FIELD(TransitionStyle),
    EFFECT_FIELD(WandEnabled),         EFFECT_FIELD(WandWidth),         EFFECT_FIELD(TransitionBackColor),
    EFFECT_FIELD(TransitionForeColor), EFFECT_FIELD(WandColor),
};

// Copies the control's properties into the record one by one, in the order given.
void readEffectSettings(const QObject& control, std::span<const EffectField> order, EffectSettingsRecord& settings);
// Writes the same fields back into the control's properties in the same order, every one, changed or not.
void writeEffectSettings(const EffectSettingsRecord& settings, std::span<const EffectField> order, QObject& control);
