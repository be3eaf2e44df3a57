#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <optional>

namespace pixora {

// The picture size the header declares; nullopt when the header cannot be read.
std::optional<DeclaredSize> declaredPngSize(QByteArrayView data);

// PNG through libpng: every colour type and bit depth, tRNS, Adam7. 16-bit samples are
// reduced to 8 bits; gAMA/cHRM are not applied (stored samples are shown, as in most
// viewers), an iCCP profile is honoured.
// The caller has checked the declared size against the pixel budget.
DecodeResult decodePng(QByteArrayView data);

} // namespace pixora
