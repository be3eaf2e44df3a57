#include "Orientation.h"

#include "LargePicture.h"

#include <QColorSpace>
#include <QTransform>
#include <algorithm>

namespace pixora {

namespace {

constexpr int kTilePx = 32;   // a tile of source rows and its turned rows both stay in the first-level cache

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
    for (int tileY = 0; tileY < h; tileY += kTilePx) {
        const int endY = std::min(tileY + kTilePx, h);
        for (int tileX = 0; tileX < w; tileX += kTilePx) {
            const int endX = std::min(tileX + kTilePx, w);
            for (int x = tileX; x < endX; ++x) {
                auto* row = reinterpret_cast<quint32*>(to + qsizetype(x) * toRowBytes) + (h - 1);
                for (int y = tileY; y < endY; ++y)
                    row[-y] = reinterpret_cast<const quint32*>(from + qsizetype(y) * fromRowBytes)[x];
            }
        }
    }
    return turned;
}

} // namespace

QImage orient(const QImage& image, const Orientation& orientation)
{
    const int rotation = orientation.rotation >= 0 && orientation.rotation <= 3 ? orientation.rotation : 0;
    // A half turn is the same as mirroring both ways, so it folds into the mirror step; what is left is at most
    // one quarter turn clockwise (y grows downwards, so +90 degrees is clockwise).
    bool flip = orientation.flip, reverse = orientation.reverse;
    if (rotation >= 2) {
        flip = !flip;
        reverse = !reverse;
    }
    QImage result = flip || reverse ? image.mirrored(reverse, flip) : image;
    if (result.isNull() || rotation % 2 == 0)
        return result;
    if (result.depth() == 32)
        return turnClockwise32(result);
    return result.transformed(QTransform().rotate(90));
}

} // namespace pixora
