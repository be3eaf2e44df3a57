#pragma once
#include "DecodeResult.h"
#include "ImageFormat.h"

#include <QByteArrayView>
#include <QString>

namespace pixora {

// Decodes the first picture of an image file, choosing the format by content.
DecodeResult decodeImageFile(const QString& path);

// Decodes bytes of a known format, its declared size checked against the pixel budget first.
DecodeResult decodeImageAs(ImageFormat format, QByteArrayView data);

// Decodes a file already in memory; path only serves as the extension hint for formats
// without a magic number.
DecodeResult decodeImageData(QByteArrayView data, const QString& path);

} // namespace pixora
