#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <optional>

namespace pixora {

// Truevision TGA: colour-mapped, true-colour and greyscale, raw or RLE, any origin.
// TGA has no magic number, so the probe checks that every header field is plausible.
bool probeTga(QByteArrayView data);
// The picture size the header declares; nullopt when the header cannot be read.
std::optional<DeclaredSize> declaredTgaSize(QByteArrayView data);

// The caller has checked the declared size against the pixel budget.
DecodeResult decodeTga(QByteArrayView data);

} // namespace pixora
