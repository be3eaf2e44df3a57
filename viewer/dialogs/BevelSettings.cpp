/*
 * Copies the image control's ten frame properties into a BevelSettingsRecord and back, and defines
 * the record's single shared instance.
 */
#include "BevelSettings.h"

#include "DialogParts.h"
#include "Pixora.h"

BevelSettingsRecord BevelSettings;

BevelSettingsRecord fromPixora(const Pixora& pixo)
{
    BevelSettingsRecord s;
    // Widths and styles pass through toInteger16, so a fractional value is rounded and one beyond
    // the 16-bit range is held at its limit, e.g. 40000 becomes 32767; colours are copied
    // unchanged.
    s.OuterBevelWidth = dialogparts::toInteger16(pixo.OuterBevelWidth());
    s.OuterBevelStyle = dialogparts::toInteger16(pixo.OuterBevelStyle());
    s.InnerBevelWidth = dialogparts::toInteger16(pixo.InnerBevelWidth());
    s.InnerBevelStyle = dialogparts::toInteger16(pixo.InnerBevelStyle());
    s.BorderWidth = dialogparts::toInteger16(pixo.BorderWidth());
    s.OuterBevelColor1 = pixo.OuterBevelColor1();
    s.OuterBevelColor2 = pixo.OuterBevelColor2();
    s.InnerBevelColor1 = pixo.InnerBevelColor1();
    s.InnerBevelColor2 = pixo.InnerBevelColor2();
    s.BorderColor = pixo.BorderColor();
    return s;
}

void writeTo(const BevelSettingsRecord& s, Pixora& pixo)
{
    pixo.setOuterBevelWidth(s.OuterBevelWidth);
    pixo.setOuterBevelStyle(s.OuterBevelStyle);
    pixo.setInnerBevelWidth(s.InnerBevelWidth);
    pixo.setInnerBevelStyle(s.InnerBevelStyle);
    pixo.setBorderWidth(s.BorderWidth);
    pixo.setOuterBevelColor1(s.OuterBevelColor1);
    pixo.setOuterBevelColor2(s.OuterBevelColor2);
    pixo.setInnerBevelColor1(s.InnerBevelColor1);
    pixo.setInnerBevelColor2(s.InnerBevelColor2);
    pixo.setBorderColor(s.BorderColor);
}
