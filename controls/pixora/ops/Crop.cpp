#include "Crop.h"

namespace pixora {

QImage cropFrom(const QImage& image, int x, int y)
{
    const bool inside = x >= 0 && x < image.width() && y >= 0 && y < image.height();
    if (!inside || (x == 0 && y == 0))
        return image;
    return image.copy(x, y, image.width() - x, image.height() - y);
}

} // namespace pixora
