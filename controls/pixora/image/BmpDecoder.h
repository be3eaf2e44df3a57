#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <optional>

namespace pixora {

// Windows and OS/2 bitmaps (.bmp, .dib, .rle): every header version, 1 to 32 bits per
// pixel, bit fields, RLE4/RLE8, top-down rows, embedded ICC profiles.
bool probeBmp(QByteArrayView data);
// A clipboard DIB: the info header without the file header in front.
bool probeHeaderlessDib(QByteArrayView data);
// The size the header declares; for an embedded JPEG or PNG stream, that stream's own.
// nullopt when the header cannot be read.
std::optional<DeclaredSize> declaredBmpSize(QByteArrayView data);
// The caller has checked the declared size against the pixel budget.
DecodeResult decodeBmp(QByteArrayView data);
// A DIB as embedded in metafiles and WPG files: info header, colour table, pixels.
DecodeResult decodeDib(QByteArrayView data);

} // namespace pixora
