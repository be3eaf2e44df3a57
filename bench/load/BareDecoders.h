#pragma once
#include <QImage>
#include <QString>

// The reference: the decoder libraries called directly, into the same 32-bit pixel layout the control shows and
// the same allocation (huge pages), so that the comparison is of decoding alone.
QImage decodeJpegBare(const QString& path);
QImage decodePngBare(const QString& path);
