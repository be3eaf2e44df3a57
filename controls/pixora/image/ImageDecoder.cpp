#include "ImageDecoder.h"

#include <QFileInfo>
#include <QImageReader>

namespace pixora {

DecodeResult decodeImageFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {{}, kImageFileMissing};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {{}, kImageUnknownType};
    QImage image = reader.read();
    if (image.isNull())
        return {{}, kImageUnreadable};
    return {image, kImageOk};
}

} // namespace pixora
