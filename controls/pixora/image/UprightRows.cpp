#include "UprightRows.h"

#include <algorithm>
#include <cstring>

namespace pixora {

namespace {

constexpr int kTilePx = 32;  // a tile of the band and its turned pixels stay in the first-level cache

} // namespace

UprightRows::UprightRows(int storedWidth, int storedHeight, int orientation)
    : width_(storedWidth), height_(storedHeight), orientation_(orientation >= 1 && orientation <= 8 ? orientation : 1)
{
}

QSize UprightRows::uprightSize() const
{
    return orientation_ >= 5 ? QSize(height_, width_) : QSize(width_, height_);
}

void UprightRows::put(QImage& target, int firstRow, int count, const uchar* rows, qsizetype rowBytes) const
{
    const auto storedRow = [&](int i) { return reinterpret_cast<const quint32*>(rows + qsizetype(i) * rowBytes); };
    if (orientation_ <= 4) {
        const bool mirrored = orientation_ == 2 || orientation_ == 3;
        const bool upsideDown = orientation_ == 3 || orientation_ == 4;
        for (int i = 0; i < count; ++i) {
            const int y = firstRow + i;
            auto* to = reinterpret_cast<quint32*>(target.scanLine(upsideDown ? height_ - 1 - y : y));
            if (mirrored)
                std::reverse_copy(storedRow(i), storedRow(i) + width_, to);
            else
                std::memcpy(to, storedRow(i), size_t(width_) * 4);
        }
        return;
    }
    // Stored pixel (x, y) lands in upright row x (5, 6) or width - 1 - x (7, 8), at column
    // y (5, 8) or height - 1 - y (6, 7). Tile by tile, so that neither side is walked down a
    // column for long.
    const bool rowFromEnd = orientation_ == 7 || orientation_ == 8;
    const bool columnFromEnd = orientation_ == 6 || orientation_ == 7;
    uchar* bits = target.bits();
    const qsizetype targetRowBytes = target.bytesPerLine();
    const quint32* from[kTilePx];
    for (int tileI = 0; tileI < count; tileI += kTilePx) {
        const int tileRows = std::min(kTilePx, count - tileI);
        for (int k = 0; k < tileRows; ++k)
            from[k] = storedRow(tileI + k);
        // Upright column of the tile's first stored row, and the step to the next one.
        const int firstColumn = columnFromEnd ? height_ - 1 - (firstRow + tileI) : firstRow + tileI;
        const int step = columnFromEnd ? -1 : 1;
        for (int tileX = 0; tileX < width_; tileX += kTilePx) {
            const int endX = std::min(tileX + kTilePx, width_);
            for (int x = tileX; x < endX; ++x) {
                auto* to = reinterpret_cast<quint32*>(bits + qsizetype(rowFromEnd ? width_ - 1 - x : x) * targetRowBytes)
                    + firstColumn;
                for (int k = 0; k < tileRows; ++k, to += step)
                    *to = from[k][x];
            }
        }
    }
}

} // namespace pixora
