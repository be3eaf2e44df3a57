#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>

namespace pixora {

// The first frame of a GIF through Qt's reader, with our pixel budget in place of Qt's
// allocation limit and embedded ICC profiles honoured.
DecodeResult decodeGif(QByteArrayView data);

} // namespace pixora
