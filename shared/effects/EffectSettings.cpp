#include "EffectSettings.h"

EffectSettingsRecord EffectSettings;
