#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>

namespace pixora {

// The first page of a TIFF file through libtiff: every compression and layout libtiff's
// RGBA interface knows, upright as the Orientation tag says, ICC profile honoured.
DecodeResult decodeTiff(QByteArrayView data);

} // namespace pixora
