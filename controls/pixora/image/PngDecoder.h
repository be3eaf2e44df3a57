#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>

namespace pixora {

// PNG through libpng: every colour type and bit depth, tRNS, Adam7. 16-bit samples are
// reduced to 8 bits; gAMA/cHRM are not applied (stored samples are shown, as in most
// viewers), an iCCP profile is honoured.
DecodeResult decodePng(QByteArrayView data);

} // namespace pixora
