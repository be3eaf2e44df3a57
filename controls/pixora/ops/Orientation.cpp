#include "Orientation.h"

#include <algorithm>

namespace pixora {

namespace {

constexpr int kTileSizePx = 64;   // keeps both the rows read and the rows written in cache

// A quarter turn clockwise: the source's bottom-left pixel becomes the top-left one.
QImage turnClockwise(const QImage& source)
{
    const QImage image = source.depth() == 32
        ? source
        : source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage turned(image.height(), image.width(), image.format());
    if (image.isNull() || turned.isNull())
        return {};
    const int w = image.width(), h = image.height();
    uchar* const target = turned.bits();
    const qsizetype targetStride = turned.bytesPerLine();
    for (int y0 = 0; y0 < h; y0 += kTileSizePx) {
        for (int x0 = 0; x0 < w; x0 += kTileSizePx) {
            const int y1 = std::min(y0 + kTileSizePx, h), x1 = std::min(x0 + kTileSizePx, w);
            for (int y = y0; y < y1; ++y) {
                const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
                const int column = h - 1 - y;
                for (int x = x0; x < x1; ++x)
                    reinterpret_cast<quint32*>(target + x * targetStride)[column] = line[x];
            }
        }
    }
    return turned;
}

} // namespace

QImage orient(const QImage& image, const Orientation& orientation)
{
    const int rotation = orientation.rotation >= 0 && orientation.rotation <= 3 ? orientation.rotation : 0;
    // A half turn is the same as mirroring both ways, so it folds into the mirror step.
    bool flip = orientation.flip, reverse = orientation.reverse;
    if (rotation >= 2) {
        flip = !flip;
        reverse = !reverse;
    }
    QImage result = flip || reverse ? image.mirrored(reverse, flip) : image;
    if (result.isNull())
        return result;
    if (rotation % 2 == 1)
        result = turnClockwise(result);
    return result;
}

} // namespace pixora
