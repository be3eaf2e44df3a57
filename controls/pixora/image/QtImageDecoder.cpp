/*
 * Decodes GIF and JPEG through QImageReader over the caller's bytes without copying them. The size
 * Qt reports is checked against the pixel budget and the data is checked for completeness before
 * anything is read; the result is then brought to a 32-bit format and its embedded profile
 * applied.
 */
#include "QtImageDecoder.h"

#include "ColorProfile.h"
#include "PixelBudget.h"
#include "TruncationCheck.h"

#include <QBuffer>
#include <QImageReader>

namespace pixora {

namespace {

constexpr int kQtAllocationLimitMb = int(kPixelBudgetBytes >> 20);

QImage toDisplayFormat(const QImage& image)
{
    // Pictures with an alpha channel become ARGB32 and all others RGB32; one already in the wanted
    // format is returned unchanged.
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return image.format() == wanted ? image : image.convertToFormat(wanted);
}

} // namespace

DecodeResult decodeWithQt(QByteArrayView data, const char* format)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Qt refuses images over 256 MB by default; our own budget check runs first.
    QImageReader::setAllocationLimit(kQtAllocationLimitMb);
    reader.setAutoTransform(true);
    // The size comes from the header alone, so the budget is checked before read() allocates the
    // picture.
    const QSize size = reader.size();
    if (!size.isValid())
        return decodeFailure(kImageUnreadable);
    if (int code = checkPixelBudget(size.width(), size.height()); code != kImageOk)
        return decodeFailure(code);
    // Any format other than "jpeg" is checked as GIF; a file these checks find incomplete fails
    // before its pixels are allocated.
    const bool complete = qstrcmp(format, "jpeg") == 0 ? jpegIsComplete(data) : gifFirstFrameIsComplete(data);
    if (!complete)
        return decodeFailure(kImageUnreadable);
    QImage image = reader.read();
    if (image.isNull())
        return decodeFailure(kImageUnreadable);
    image = toDisplayFormat(image);
    convertEmbeddedProfileToSrgb(image);
    return {image, kImageOk};
}

} // namespace pixora
