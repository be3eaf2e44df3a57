#include "UprightRows.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pixora {

namespace {

constexpr int kTilePx = 32; // a tile of the band and its turned pixels stay in the first-level cache

// Column x of the stored rows from[0..count) written as one upright run, reversed when
// stored rows run right to left in the upright picture.
void turnRun(const quint32* const* from, int count, int x, quint32* to, bool reversed)
{
    for (int k = 0; k < count; ++k)
        to[reversed ? count - 1 - k : k] = from[k][x];
}

// The same for a whole tile, spelt out at compile time: it runs once per pixel of the
// biggest pictures, where a loop's own test costs as much as the copy.
template <std::size_t... K>
void turnFullRun(const quint32* const* from, int x, quint32* to, bool reversed, std::index_sequence<K...>)
{
    if (reversed)
        ((to[kTilePx - 1 - int(K)] = from[K][x]), ...);
    else
        ((to[K] = from[K][x]), ...);
}

} // namespace

UprightRows::UprightRows(int storedWidth, int storedHeight, int orientation)
    : width_(storedWidth), height_(storedHeight), orientation_(orientation >= 1 && orientation <= 8 ? orientation : 1)
{
}

QSize UprightRows::uprightSize() const { return orientation_ >= 5 ? QSize(height_, width_) : QSize(width_, height_); }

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
    // y (5, 8) or height - 1 - y (6, 7). A tile of stored rows at a time, so that each
    // upright row gets a run of pixels rather than one.
    const bool rowFromEnd = orientation_ == 7 || orientation_ == 8;
    const bool columnFromEnd = orientation_ == 6 || orientation_ == 7;
    uchar* bits = target.bits();
    const qsizetype targetRowBytes = target.bytesPerLine();
    const quint32* from[kTilePx];
    for (int tileI = 0; tileI < count; tileI += kTilePx) {
        const int tileRows = std::min(kTilePx, count - tileI);
        for (int k = 0; k < tileRows; ++k)
            from[k] = storedRow(tileI + k);
        // Upright column where the tile's run starts: that of its first stored row, or of its
        // last one when stored rows run right to left in the upright picture.
        const int firstColumn = columnFromEnd ? height_ - (firstRow + tileI + tileRows) : firstRow + tileI;
        for (int x = 0; x < width_; ++x) {
            auto* to = reinterpret_cast<quint32*>(bits + qsizetype(rowFromEnd ? width_ - 1 - x : x) * targetRowBytes) +
                       firstColumn;
            if (tileRows == kTilePx)
                turnFullRun(from, x, to, columnFromEnd, std::make_index_sequence<kTilePx>());
            else
                turnRun(from, tileRows, x, to, columnFromEnd);
        }
    }
}

} // namespace pixora
