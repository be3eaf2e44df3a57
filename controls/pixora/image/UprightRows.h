#pragma once
#include <QImage>

namespace pixora {

// Places rows of 32-bit pixels, as a file stores them, into a picture turned upright as
// the file's orientation tag says (EXIF and TIFF share the numbering 1..8). Decoders hand
// over bands of rows, so a turned picture never needs a second full-size copy.
// Rows per band worth handing over at once: each band of a turned picture becomes one run
// in every upright row, and taller bands make longer runs.
inline constexpr int kUprightBandRows = 64;

class UprightRows {
public:
    // orientation outside 1..8 counts as 1 (as stored).
    UprightRows(int storedWidth, int storedHeight, int orientation);

    // The size of the upright picture: width and height swap for orientations 5..8.
    QSize uprightSize() const;

    // Copies count stored rows starting at row firstRow, each width pixels, into target,
    // which has the upright size and a 32-bit format.
    void put(QImage& target, int firstRow, int count, const uchar* rows, qsizetype rowBytes) const;

private:
    int width_;
    int height_;
    int orientation_;
};

} // namespace pixora
