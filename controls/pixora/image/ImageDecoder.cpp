/*
 * Loads a picture in three stages: decodeImageFile reads or maps the file, decodeImageData picks a
 * handler by content, and decodeImageAs passes the header's declared size through checkPixelBudget
 * before the handler decodes.
 */
#include "ImageDecoder.h"

#include <QFile>
#include <QFileInfo>

namespace pixora {

DecodeResult decodeImageAs(ImageFormat format, QByteArrayView data)
{
    const FormatHandler& handler = formatHandler(format);
    const std::optional<DeclaredSize> size = handler.declaredSize(data);
    if (!size)
        return decodeFailure(kImageUnreadable);
    // Refusing here, before any decoder allocates, means a small file whose header claims a huge
    // picture costs no picture memory.
    if (int code = checkPixelBudget(size->width, size->height, size->bytesPerPixel); code != kImageOk)
        return decodeFailure(code);
    return handler.decode(data);
}

DecodeResult decodeImageData(QByteArrayView data, const QString& path)
{
    const FormatHandler* handler = detectFormat(data, path);
    return handler ? decodeImageAs(handler->format, data) : decodeFailure(kImageUnknownType);
}

DecodeResult decodeImageFile(const QString& path)
{
    // Directories and paths that do not exist both count as missing.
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
    // Used when mapping fails; a short read counts as unreadable.
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return decodeFailure(kImageUnreadable);
    return decodeImageData(bytes, path);
}

} // namespace pixora
