#pragma once
#include <QByteArrayView>

namespace pixora {

// The Orientation tag (1..8) of an APP1 Exif segment's first directory; 1 when the
// segment is not Exif, has no such tag or is damaged.
int exifOrientation(QByteArrayView app1);

} // namespace pixora
