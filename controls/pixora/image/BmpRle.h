#pragma once
#include "BmpHeader.h"
#include "DecodeResult.h"

#include <QImage>

namespace pixora::bmp {

// Expands RLE4/RLE8 data into a bottom-up picture. Runs past the row end are cut at the
// row, deltas past the picture end stop decoding, skipped pixels stay transparent.
// Returns kImageUnreadable when the data ends before the picture is complete.
int decodeRle(QByteArrayView pixels, const Header& header, QImage& image);

} // namespace pixora::bmp
