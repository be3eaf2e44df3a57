#include "PicturePipeline.h"

#include "ColourReduction.h"
#include "Crop.h"
#include "DecodeWatch.h"
#include "Orientation.h"
#include "PixelBudget.h"

namespace pixora {

DecodeResult loadPicture(const QString& path, const LoadSettings& settings)
{
    DecodeResult result = decodeImageFile(path);
    if (result.errorCode != kImageOk)
        return result;
    // A quarter turn writes the picture into a second one: both must fit the budget.
    const qint64 pictureBytes = qint64(result.image.bytesPerLine()) * result.image.height();
    const bool quarterTurn = settings.rotation == 1 || settings.rotation == 3;
    if (quarterTurn && !fitsBesidePicture(pictureBytes, pictureBytes))
        return decodeFailure(kImageTooLarge);
    // Crop positions are read on the picture as shown, so the turning comes first.
    QImage picture = orient(std::move(result.image), {settings.flip, settings.reverse, settings.rotation});
    if (!picture.isNull())
        picture = cropFrom(picture, settings.cropX, settings.cropY);
    if (picture.isNull())
        return decodeFailure(kImageMemoryError);
    // Colour reduction of a large picture takes long: an abandoned load does not start it.
    if (decodeCancelled())
        return decodeFailure(kImageUnreadable);
    ReducedPicture reduced = reduceColours(picture, settings.paletteType, settings.ditherType);
    switch (reduced.failure) {
    case ReducedPicture::kPaletteFailed: return decodeFailure(kImageQuantizeFailed);
    case ReducedPicture::kDitherFailed: return decodeFailure(kImageDitherFailed);
    case ReducedPicture::kNoFailure: break;
    }
    return {std::move(reduced.image), kImageOk};
}

} // namespace pixora
