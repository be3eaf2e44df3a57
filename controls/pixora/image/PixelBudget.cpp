#include "PixelBudget.h"

#include <QImageReader>

namespace pixora {

namespace {

// Qt refuses pictures over 256 MB by default, and already one of exactly its limit; ours is
// checked before Qt is asked, so Qt's limit is set just over the budget, once, when the
// library is loaded.
void allowPicturesOfTheBudget() { QImageReader::setAllocationLimit(int(kPixelBudgetBytes >> 20) + 1); }
Q_CONSTRUCTOR_FUNCTION(allowPicturesOfTheBudget)

// Lowered by the fuzz targets only.
qint64 pixelLimit = kPixelBudgetBytes / kBytesPerPixel;

} // namespace

void lowerPixelLimit(qint64 pixels) { pixelLimit = qMin(pixels, pixelLimit); }

int checkPixelBudget(qint64 width, qint64 height, qint64 bytesPerPixel)
{
    if (width <= 0 || height <= 0)
        return kImageUnreadable;
    // Each side alone within the budget first, so that the product cannot overflow.
    const qint64 perSide = kPixelBudgetBytes / bytesPerPixel;
    if (width > perSide || height > perSide || width * height * bytesPerPixel > kPixelBudgetBytes ||
        width * height > pixelLimit)
        return kImageTooLarge;
    return kImageOk;
}

bool fitsBesidePicture(qint64 pictureBytes, qint64 workingBytes)
{
    return pictureBytes + workingBytes <= kPixelBudgetBytes + kDecoderWorkingBytes;
}

} // namespace pixora
