#include "Orientation.h"

#include "LargePicture.h"

#include <QColorSpace>
#include <QTransform>
#include <algorithm>
#include <thread>
#include <vector>

namespace pixora {

namespace {

constexpr int kTilePx = 32;
constexpr qint64 kMinThreadPixels = 1 << 20; // smaller pictures are not worth a thread
constexpr int kMaxBands = 8; // a tile of source rows and its turned rows both stay in the first-level cache

// A quarter turn clockwise of a 32-bit picture, tile by tile so that neither side is walked down a column.
QImage turnClockwise32(const QImage& image)
{
    const int w = image.width(), h = image.height();
    QImage turned = newPicture(h, w, image.format());
    if (turned.isNull())
        return turned;
    turned.setDotsPerMeterX(image.dotsPerMeterX());
    turned.setDotsPerMeterY(image.dotsPerMeterY());
    turned.setColorSpace(image.colorSpace());
    const uchar* from = image.constBits();
    const qsizetype fromRowBytes = image.bytesPerLine();
    uchar* to = turned.bits();
    const qsizetype toRowBytes = turned.bytesPerLine();
    // Source pixel (x, y) lands at column h - 1 - y of row x.
    const auto turnRows = [&](int firstY, int endRow) {
        for (int tileY = firstY; tileY < endRow; tileY += kTilePx) {
            const int endY = std::min(tileY + kTilePx, endRow);
            for (int tileX = 0; tileX < w; tileX += kTilePx) {
                const int endX = std::min(tileX + kTilePx, w);
                for (int x = tileX; x < endX; ++x) {
                    auto* row = reinterpret_cast<quint32*>(to + qsizetype(x) * toRowBytes) + (h - 1);
                    for (int y = tileY; y < endY; ++y)
                        row[-y] = reinterpret_cast<const quint32*>(from + qsizetype(y) * fromRowBytes)[x];
                }
            }
        }
    };
    // Bands of source rows on every core; each writes its own columns of the turned picture.
    const qint64 pixels = qint64(w) * h;
    const int bands =
        pixels < kMinThreadPixels ? 1 : std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxBands);
    const auto bandStart = [&](int i) { return h / kTilePx * i / bands * kTilePx; };
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i)
        helpers.emplace_back(turnRows, bandStart(i), i + 1 < bands ? bandStart(i + 1) : h);
    turnRows(0, bands > 1 ? bandStart(1) : h);
    for (std::thread& helper : helpers)
        helper.join();
    return turned;
}

// Qt mirrors into a copy whenever it does not own the picture's memory (newPicture's, for
// one), so 32-bit pictures are mirrored here, in place unless shared.
void mirror32(QImage& image, bool reverse, bool flip)
{
    const int w = image.width(), h = image.height();
    uchar* bits = image.bits();
    const qsizetype rowBytes = image.bytesPerLine();
    const auto row = [&](int y) { return reinterpret_cast<quint32*>(bits + qsizetype(y) * rowBytes); };
    if (flip)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(row(y), row(y) + w, row(h - 1 - y));
    if (reverse)
        for (int y = 0; y < h; ++y)
            std::reverse(row(y), row(y) + w);
}

} // namespace

QImage orient(QImage image, const Orientation& orientation)
{
    const int rotation = orientation.rotation >= 0 && orientation.rotation <= 3 ? orientation.rotation : 0;
    // A half turn is the same as mirroring both ways, so it folds into the mirror step; what is left is at most
    // one quarter turn clockwise (y grows downwards, so +90 degrees is clockwise).
    bool flip = orientation.flip, reverse = orientation.reverse;
    if (rotation >= 2) {
        flip = !flip;
        reverse = !reverse;
    }
    QImage result = std::move(image);
    if ((flip || reverse) && result.depth() == 32)
        mirror32(result, reverse, flip);
    else if (flip || reverse)
        result = std::move(result).mirrored(reverse, flip);
    if (result.isNull() || rotation % 2 == 0)
        return result;
    if (result.depth() == 32)
        return turnClockwise32(result);
    return result.transformed(QTransform().rotate(90));
}

} // namespace pixora
