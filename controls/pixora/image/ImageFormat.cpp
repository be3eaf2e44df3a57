#include "ImageFormat.h"

#include "BmpDecoder.h"
#include "PcxDecoder.h"
#include "TgaDecoder.h"
#include "WmfDecoder.h"

#include <QFileInfo>

namespace pixora {

namespace {

bool startsWith(QByteArrayView data, QByteArrayView magic)
{
    return data.size() >= magic.size() && data.first(magic.size()) == magic;
}

} // namespace

ImageFormat formatFromContent(QByteArrayView data)
{
    if (startsWith(data, "\x89PNG\r\n\x1a\n"))
        return ImageFormat::Png;
    if (startsWith(data, "\xff\xd8\xff"))
        return ImageFormat::Jpeg;
    if (startsWith(data, "GIF87a") || startsWith(data, "GIF89a"))
        return ImageFormat::Gif;
    if (startsWith(data, QByteArrayView("II*\0", 4)) || startsWith(data, QByteArrayView("MM\0*", 4))
        || startsWith(data, QByteArrayView("II+\0", 4)) || startsWith(data, QByteArrayView("MM\0+", 4)))
        return ImageFormat::Tiff;
    if (startsWith(data, "\xffWPC"))
        return ImageFormat::Wpg;
    if (probeBmp(data))
        return ImageFormat::Bmp;
    if (probeWmf(data))
        return ImageFormat::Wmf;
    if (probePcx(data))
        return ImageFormat::Pcx;
    return ImageFormat::Unknown;
}

ImageFormat formatFromExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "bmp" || suffix == "dib" || suffix == "rle")
        return ImageFormat::Bmp;
    if (suffix == "gif")
        return ImageFormat::Gif;
    if (suffix == "jpg" || suffix == "jpeg" || suffix == "jif")
        return ImageFormat::Jpeg;
    if (suffix == "pcx")
        return ImageFormat::Pcx;
    if (suffix == "png")
        return ImageFormat::Png;
    if (suffix == "tga")
        return ImageFormat::Tga;
    if (suffix == "tif" || suffix == "tiff")
        return ImageFormat::Tiff;
    if (suffix == "wmf")
        return ImageFormat::Wmf;
    if (suffix == "wpg")
        return ImageFormat::Wpg;
    return ImageFormat::Unknown;
}

ImageFormat detectFormat(QByteArrayView data, const QString& path)
{
    const ImageFormat byContent = formatFromContent(data);
    if (byContent != ImageFormat::Unknown)
        return byContent;
    // TGA and clipboard DIBs have no magic number; their header checks are strict
    // enough to tell them from text or other junk.
    const ImageFormat byExtension = formatFromExtension(path);
    if (byExtension == ImageFormat::Bmp && probeHeaderlessDib(data))
        return ImageFormat::Bmp;
    if (probeTga(data))
        return ImageFormat::Tga;
    return ImageFormat::Unknown;
}

} // namespace pixora
