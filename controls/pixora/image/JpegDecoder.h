#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <optional>

namespace pixora {

// The picture size the header declares; nullopt when the header cannot be read.
std::optional<DeclaredSize> declaredJpegSize(QByteArrayView data);

// JPEG through libjpeg-turbo: upright as the Exif orientation says, ICC profile honoured,
// CMYK and grey shown as RGB. A file that libjpeg finds cut short or corrupt is refused
// rather than shown half grey, and the decoder's own memory counts against the budget.
// The caller has checked the declared size against the pixel budget.
DecodeResult decodeJpeg(QByteArrayView data);

} // namespace pixora
