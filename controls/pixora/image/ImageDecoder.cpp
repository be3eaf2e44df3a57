#include "ImageDecoder.h"

#include "BmpDecoder.h"
#include "ImageFormat.h"
#include "JpegDecoder.h"
#include "PcxDecoder.h"
#include "PngDecoder.h"
#include "GifDecoder.h"
#include "TgaDecoder.h"
#include "TiffDecoder.h"
#include "WmfDecoder.h"
#include "WpgDecoder.h"

#include <QFile>
#include <QFileInfo>

namespace pixora {

DecodeResult decodeImageData(QByteArrayView data, const QString& path)
{
    switch (detectFormat(data, path)) {
    case ImageFormat::Bmp: return decodeBmp(data);
    case ImageFormat::Gif: return decodeGif(data);
    case ImageFormat::Jpeg: return decodeJpeg(data);
    case ImageFormat::Png: return decodePng(data);
    case ImageFormat::Pcx: return decodePcx(data);
    case ImageFormat::Tga: return decodeTga(data);
    case ImageFormat::Tiff: return decodeTiff(data);
    case ImageFormat::Wmf: return decodeWmf(data);
    case ImageFormat::Wpg: return decodeWpg(data);
    case ImageFormat::Unknown: break;
    }
    return decodeFailure(kImageUnknownType);
}

DecodeResult decodeImageFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return decodeFailure(kImageFileMissing);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return decodeFailure(kImageUnreadable);
    if (file.size() == 0)
        return decodeFailure(kImageUnknownType);
    // Mapping saves a copy of large files; the decoders only read.
    if (const uchar* mapped = file.map(0, file.size()))
        return decodeImageData(QByteArrayView(mapped, file.size()), path);
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return decodeFailure(kImageUnreadable);
    return decodeImageData(bytes, path);
}

} // namespace pixora
