#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>

namespace pixora {

// Truevision TGA: colour-mapped, true-colour and greyscale, raw or RLE, any origin.
// TGA has no magic number, so the probe checks that every header field is plausible.
bool probeTga(QByteArrayView data);
DecodeResult decodeTga(QByteArrayView data);

} // namespace pixora
