/*
 * Builds the two constant palettes: the 6×6×6 colour cube with blue varying fastest, and 256 greys
 * indexed by level.
 */
#include "Palettes.h"

namespace pixora {

QList<QRgb> fixedPalette()
{
    // 255 / 5 = 51, so the six levels end exactly at 255.
    constexpr int kStep = 255 / (kFixedLevelsPerChannel - 1);
    QList<QRgb> colours;
    for (int r = 0; r < kFixedLevelsPerChannel; ++r)
        for (int g = 0; g < kFixedLevelsPerChannel; ++g)
            for (int b = 0; b < kFixedLevelsPerChannel; ++b)
                colours.append(qRgb(r * kStep, g * kStep, b * kStep));
    return colours;
}

QList<QRgb> grayscalePalette()
{
    QList<QRgb> colours;
    for (int level = 0; level < 256; ++level)
        colours.append(qRgb(level, level, level));
    return colours;
}

} // namespace pixora
