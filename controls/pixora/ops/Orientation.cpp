#include "Orientation.h"

#include <QTransform>

namespace pixora {

QImage orient(const QImage& image, const Orientation& orientation)
{
    const int rotation = orientation.rotation >= 0 && orientation.rotation <= 3 ? orientation.rotation : 0;
    // A half turn is the same as mirroring both ways, so it folds into the mirror step; what is left is at most
    // one quarter turn, which Qt does by moving pixels (y grows downwards, so +90 degrees is clockwise).
    bool flip = orientation.flip, reverse = orientation.reverse;
    if (rotation >= 2) {
        flip = !flip;
        reverse = !reverse;
    }
    QImage result = flip || reverse ? image.mirrored(reverse, flip) : image;
    if (result.isNull() || rotation % 2 == 0)
        return result;
    return result.transformed(QTransform().rotate(90));
}

} // namespace pixora
