#pragma once
#include <QtGlobal>

class Pixora;

// The program-wide record of the image control's frame settings that the Border dialog edits. The Border command
// copies the control's properties in before the dialog opens and writes all ten back after it closes, in this
// order. Colours are red + 256 × green + 65536 × blue.
struct BevelSettingsRecord {
    qint16 OuterBevelWidth = 0;
    qint16 OuterBevelStyle = 0;
    qint16 InnerBevelWidth = 0;
    qint16 InnerBevelStyle = 0;
    qint16 BorderWidth = 0;
    qint32 OuterBevelColor1 = 0;
    qint32 OuterBevelColor2 = 0;
    qint32 InnerBevelColor1 = 0;
    qint32 InnerBevelColor2 = 0;
    qint32 BorderColor = 0;

    bool operator==(const BevelSettingsRecord&) const = default;
};

// The one instance, alive for the whole run.
extern BevelSettingsRecord BevelSettings;

// Reads the ten properties in the fixed order: widths and styles as 16-bit whole numbers, then the colours.
BevelSettingsRecord fromPixora(const Pixora& pixo);

// Writes all ten fields into the properties of the same names, in the same order, changed or not.
void writeTo(const BevelSettingsRecord& settings, Pixora& pixo);
