#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>

namespace pixora {

// Windows metafiles, placeable or plain, drawn with antialiasing at their natural size
// at 96 dpi on a transparent background.
bool probeWmf(QByteArrayView data);
DecodeResult decodeWmf(QByteArrayView data);

} // namespace pixora
