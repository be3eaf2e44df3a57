#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>
#include <QString>

namespace pixora {

// Decodes the first picture of an image file, choosing the format by content.
DecodeResult decodeImageFile(const QString& path);

// Decodes a file already in memory; path only serves as the extension hint for formats
// without a magic number.
DecodeResult decodeImageData(QByteArrayView data, const QString& path);

} // namespace pixora
