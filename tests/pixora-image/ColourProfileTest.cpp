// Embedded ICC profiles are honoured: a picture tagged with a linear-light profile is
// shown converted to sRGB, whichever format carried the profile.
#include "ImageDecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Grey 128 in linear light is grey 188 in sRGB.
constexpr int kStoredGrey = 128;
constexpr int kSrgbGrey = 188;

QImage taggedGrey()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(kStoredGrey, kStoredGrey, kStoredGrey));
    image.setColorSpace(QColorSpace(QColorSpace::SRgbLinear));
    return image;
}

QByteArray writtenByQt(const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    writer.write(taggedGrey());
    return bytes;
}

template <typename T> void append(QByteArray& out, T value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A 4x4 24-bit bitmap with a V5 header whose colour space is an embedded profile.
QByteArray bmpWithProfile()
{
    const QByteArray profile = QColorSpace(QColorSpace::SRgbLinear).iccProfile();
    constexpr uint32_t kFileHeaderBytes = 14;
    constexpr uint32_t kV5HeaderBytes = 124;
    constexpr uint32_t kPixelBytes = 4 * 12;
    QByteArray info;
    append<uint32_t>(info, kV5HeaderBytes);
    append<int32_t>(info, 4);
    append<int32_t>(info, 4);
    append<uint16_t>(info, 1);
    append<uint16_t>(info, 24);
    for (int i = 0; i < 6; ++i)
        append<uint32_t>(info, 0); // compression, size, resolution, colours
    for (int i = 0; i < 4; ++i)
        append<uint32_t>(info, 0);                        // masks
    append<uint32_t>(info, 0x4D424544);                   // 'MBED'
    info.append(QByteArray(36 + 12, '\0'));               // end points, gamma
    append<uint32_t>(info, 4);                            // intent
    append<uint32_t>(info, kV5HeaderBytes + kPixelBytes); // profile offset from the info header
    append<uint32_t>(info, uint32_t(profile.size()));
    append<uint32_t>(info, 0);
    QByteArray file("BM");
    append<uint32_t>(file, kFileHeaderBytes + kV5HeaderBytes + kPixelBytes + uint32_t(profile.size()));
    append<uint32_t>(file, 0);
    append<uint32_t>(file, kFileHeaderBytes + kV5HeaderBytes);
    return file + info + QByteArray(kPixelBytes, char(kStoredGrey)) + profile;
}

TEST(ColourProfiles, TaggedPicturesAreShownInSrgb)
{
    const struct {
        const char* name;
        QByteArray file;
        int tolerance;
    } cases[] = {
        {"picture.png", writtenByQt("png"), 1},
        {"picture.jpg", writtenByQt("jpeg"), 3},
        {"picture.tif", writtenByQt("tiff"), 1},
        {"picture.bmp", bmpWithProfile(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pixora::DecodeResult result = pixora::decodeImageData(c.file, c.name);
        ASSERT_EQ(result.errorCode, pixora::kImageOk);
        EXPECT_NEAR(qGreen(result.image.pixel(1, 1)), kSrgbGrey, c.tolerance);
    }
}

} // namespace
