#include "GifDecoder.h"

#include "ByteReader.h"
#include "ColorProfile.h"
#include "PixelBudget.h"
#include "TruncationCheck.h"

#include <QBuffer>
#include <QImageReader>

namespace pixora {

namespace {

constexpr qsizetype kScreenSizeOffset = 6; // after "GIF89a"

QImage toDisplayFormat(const QImage& image)
{
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return image.format() == wanted ? image : image.convertToFormat(wanted);
}

} // namespace

// Qt's reader reports the first frame's size but draws it on a picture of the whole logical
// screen, so the picture it allocates is as large as the larger of the two.
std::optional<DeclaredSize> declaredGifSize(QByteArrayView data)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize frame = QImageReader(&buffer, "gif").size();
    if (!frame.isValid())
        return std::nullopt;
    ByteReader screen(data, kScreenSizeOffset);
    const qint64 screenWidth = screen.u16();
    const qint64 screenHeight = screen.u16();
    return DeclaredSize{qMax<qint64>(frame.width(), screenWidth), qMax<qint64>(frame.height(), screenHeight)};
}

DecodeResult decodeGif(QByteArrayView data)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    if (!gifFirstFrameIsComplete(data))
        return decodeFailure(kImageUnreadable);
    QImage image = reader.read();
    if (image.isNull())
        return decodeFailure(kImageUnreadable);
    image = toDisplayFormat(image);
    convertEmbeddedProfileToSrgb(image);
    return {image, kImageOk};
}

} // namespace pixora
