// The pixel budget: pictures above Qt's own default allocation limit load, pictures whose
// declared size is over our budget are refused before anything is allocated.
#include "ImageDecoder.h"
#include "PixelBudget.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// A PNG with a valid header chunk claiming the given size and no pixel data.
QByteArray pngHeaderClaiming(uint32_t width, uint32_t height)
{
    QByteArray chunk("IHDR");
    for (uint32_t value : {width, height}) {
        const uint32_t bigEndian = qToBigEndian(value);
        chunk.append(reinterpret_cast<const char*>(&bigEndian), 4);
    }
    chunk.append("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    const uint32_t length = qToBigEndian<uint32_t>(13);
    const uint32_t crc = qToBigEndian<uint32_t>(
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()))));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(reinterpret_cast<const char*>(&length), 4) + chunk +
           QByteArray(reinterpret_cast<const char*>(&crc), 4);
}

TEST(PictureLimits, PictureAboveQtsDefaultLimitLoads)
{
    // 8200 x 8200 pixels take 269 MB, over the 256 MB Qt allows by default.
    QImage picture(8200, 8200, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(picture));
    picture = QImage();

    const pixora::DecodeResult result = pixora::decodeImageData(jpeg, "large.jpg");
    ASSERT_EQ(result.errorCode, pixora::kImageOk);
    EXPECT_EQ(result.image.size(), QSize(8200, 8200));
}

TEST(PictureLimits, DeclaredSizeOverTheBudgetIsRefused)
{
    const uint32_t side = 16385; // 16385^2 pixels of 4 bytes: just over 1 GiB
    ASSERT_GT(qint64(side) * side * pixora::kBytesPerPixel, pixora::kPixelBudgetBytes);
    EXPECT_EQ(pixora::decodeImageData(pngHeaderClaiming(side, side), "huge.png").errorCode, pixora::kImageTooLarge);
    EXPECT_EQ(pixora::decodeImageData(pngHeaderClaiming(16384, 16384), "fits.png").errorCode,
              pixora::kImageUnreadable); // within the budget, but no pixel data follows
}

} // namespace
