#include "Crop.h"

namespace pixora {

namespace {

void releaseSource(void* source) { delete static_cast<QImage*>(source); }

} // namespace

QImage cropFrom(const QImage& image, int x, int y)
{
    const bool inside = x >= 0 && x < image.width() && y >= 0 && y < image.height();
    if (!inside || (x == 0 && y == 0))
        return image;
    if (image.depth() != 32)
        return image.copy(x, y, image.width() - x, image.height() - y);
    // A 32-bit picture is cropped without copying: the result reads the kept part in place and holds a share of
    // the source until it goes; writing to it makes a copy of its own first.
    auto* source = new QImage(image);
    const uchar* origin = source->constBits() + qsizetype(y) * source->bytesPerLine() + qsizetype(x) * 4;
    return QImage(origin, image.width() - x, image.height() - y, source->bytesPerLine(), image.format(), releaseSource,
                  source);
}

} // namespace pixora
