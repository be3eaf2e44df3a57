#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <optional>

namespace pixora {

// Windows metafiles, placeable or plain, drawn with antialiasing at their natural size
// at 96 dpi on a transparent background.
bool probeWmf(QByteArrayView data);
// The size of the picture: a placeable file's frame, a plain file's largest.
std::optional<DeclaredSize> declaredWmfSize(QByteArrayView data);
// The caller has checked the declared size against the pixel budget.
DecodeResult decodeWmf(QByteArrayView data);

} // namespace pixora
