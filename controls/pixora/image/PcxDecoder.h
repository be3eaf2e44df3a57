#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>

namespace pixora {

// ZSoft PCX: 1, 2, 4 and 8 bits per pixel, 1 to 4 planes (EGA 16 colours, 24-bit planar
// RGB, RGBA), RLE or raw, header or trailing 256-colour palette.
bool probePcx(QByteArrayView data);
DecodeResult decodePcx(QByteArrayView data);

} // namespace pixora
