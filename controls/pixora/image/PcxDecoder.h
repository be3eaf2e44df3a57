#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <optional>

namespace pixora {

// ZSoft PCX: 1, 2, 4 and 8 bits per pixel, 1 to 4 planes (EGA 16 colours, 24-bit planar
// RGB, RGBA), RLE or raw, header or trailing 256-colour palette.
bool probePcx(QByteArrayView data);
// The picture size the header declares; nullopt when the header cannot be read.
std::optional<DeclaredSize> declaredPcxSize(QByteArrayView data);

// The caller has checked the declared size against the pixel budget.
DecodeResult decodePcx(QByteArrayView data);

} // namespace pixora
