#include "PicturePipeline.h"

namespace pixora {

DecodeResult loadPicture(const QString& path, const LoadSettings& settings)
{
    DecodeResult result = decodeImageFile(path);
    if (result.errorCode != kImageOk)
        return result;
    if (settings.flip || settings.reverse)
        result.image = result.image.mirrored(settings.reverse, settings.flip);
    return result;
}

} // namespace pixora
