#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <optional>

namespace pixora {

// The picture size the header declares; nullopt when the header cannot be read.
std::optional<DeclaredSize> declaredTiffSize(QByteArrayView data);

// The first page of a TIFF file through libtiff: every compression and layout libtiff's
// RGBA interface knows, upright as the Orientation tag says, ICC profile honoured.
// The caller has checked the declared size against the pixel budget.
DecodeResult decodeTiff(QByteArrayView data);

} // namespace pixora
