#pragma once
#include "EffectSettings.h"

class Pixora;

// Reads the image control's twenty effect properties into a record, in the order the effects dialog expects.
EffectSettingsRecord readEffectSettings(const Pixora& pixo);

// Writes every field back into the property of the same name, in the same order, changed or not.
void writeEffectSettings(const EffectSettingsRecord& settings, Pixora& pixo);
