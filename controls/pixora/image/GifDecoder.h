#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <optional>

namespace pixora {

// The picture size the header declares; nullopt when the header cannot be read.
std::optional<DeclaredSize> declaredGifSize(QByteArrayView data);

// The first frame of a GIF through Qt's reader, whose allocation limit is our pixel budget,
// embedded ICC profiles honoured.
// The caller has checked the declared size against the pixel budget.
DecodeResult decodeGif(QByteArrayView data);

} // namespace pixora
