#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>

namespace pixora {

// JPEG through libjpeg-turbo: upright as the Exif orientation says, ICC profile honoured,
// CMYK and grey shown as RGB. A file that libjpeg finds cut short or corrupt is refused
// rather than shown half grey, and the decoder's own memory counts against the budget.
DecodeResult decodeJpeg(QByteArrayView data);

} // namespace pixora
