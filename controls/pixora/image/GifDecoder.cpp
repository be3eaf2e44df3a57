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
constexpr int kQtAllocationLimitMb = int(kPixelBudgetBytes >> 20);

// Qt refuses images over 256 MB by default; our own budget is checked before Qt is asked.
// Set once, when the library is loaded.
void allowPicturesOfTheBudget() { QImageReader::setAllocationLimit(kQtAllocationLimitMb); }
Q_CONSTRUCTOR_FUNCTION(allowPicturesOfTheBudget)

QImage toDisplayFormat(const QImage& image)
{
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return image.format() == wanted ? image : image.convertToFormat(wanted);
}

} // namespace

// The first frame's size, as Qt's reader reports it.
std::optional<DeclaredSize> declaredGifSize(QByteArrayView data)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer, "gif").size();
    if (!size.isValid())
        return std::nullopt;
    return DeclaredSize{size.width(), size.height()};
}

DecodeResult decodeGif(QByteArrayView data)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    // Qt's reader reports the first frame's size but draws it on a picture of the whole
    // logical screen, and refuses one that reaches its allocation limit: a picture too
    // large, not a damaged file.
    ByteReader header(data, kScreenSizeOffset);
    const qint64 screenWidth = header.u16();
    const qint64 screenHeight = header.u16();
    if (screenWidth * screenHeight * kBytesPerPixel >= qint64(kQtAllocationLimitMb) << 20)
        return decodeFailure(kImageTooLarge);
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
