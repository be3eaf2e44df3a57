#pragma once
#include "BmpHeader.h"
#include "DecodeResult.h"

#include <QImage>

namespace pixora::bmp {

// Expands RLE4/RLE8 data into a bottom-up picture; pixels skipped by deltas or an early
// end stay transparent. Returns kImageUnreadable for runs past the row end and for data
// that ends before the picture is complete.
int decodeRle(QByteArrayView pixels, const Header& header, QImage& image);

} // namespace pixora::bmp
