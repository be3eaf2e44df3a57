// Small damaged files, one per fault class the decoders must survive: each gives the
// expected error code, and those that load show the expected pixels.
#include "ImageDecoder.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

struct Fixture {
    const char* file;
    int expectedCode;
    std::function<void(const QImage&)> checkPicture;
};

void expectPixel(const QImage& image, int x, int y, QRgb colour)
{
    EXPECT_EQ(QColor::fromRgba(image.pixel(x, y)).name(QColor::HexArgb), QColor::fromRgba(colour).name(QColor::HexArgb))
        << "at " << x << "," << y;
}

// Height of the dark ink in the columns [left, right).
int inkHeight(const QImage& image, int left, int right)
{
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    return bottom - top + 1;
}

// The first and last columns with dark ink in the rows [top, bottom).
std::pair<int, int> inkColumns(const QImage& image, int top, int bottom)
{
    int left = image.width();
    int right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return {left, right};
}

// How wide the letters of text are in Arial Bold (or its metric twin) at an em of emPixels,
// by the font's own outlines.
double boldTextWidth(const QString& text, double emPixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(100);
    return QFontMetricsF(font).tightBoundingRect(text).width() * emPixels / 100;
}

const Fixture kFixtures[] = {
    {"bmp-rle8-run-past-row.bmp", pixora::kImageUnreadable, {}},
    {"bmp-rle8-delta-past-end.bmp", pixora::kImageOk,
     [](const QImage& image) {
         expectPixel(image, 3, 1, qRgb(255, 255, 255)); // the drawn bottom row
         expectPixel(image, 0, 0, qRgba(0, 0, 0, 0));   // skipped by the delta
     }},
    {"bmp-rle4-truncated.bmp", pixora::kImageUnreadable, {}},
    {"bmp-rle4-huge-height-few-bytes.bmp", pixora::kImageUnreadable, {}},
    {"bmp-palette-count-above-bpp.bmp", pixora::kImageUnreadable, {}},
    {"bmp-zero-colour-masks.bmp", pixora::kImageOk,
     [](const QImage& image) { expectPixel(image, 1, 1, qRgb(0, 0, 0)); }},
    {"bmp-negative-height.bmp", pixora::kImageOk,
     [](const QImage& image) {
         expectPixel(image, 0, 0, qRgb(0, 0, 255)); // first stored row is the top one
         expectPixel(image, 0, 1, qRgb(255, 0, 0));
     }},
    {"bmp-65535x65535-few-bytes.bmp", pixora::kImageTooLarge, {}},
    // Embedded pictures are checked against the budget as files of their own: the PNG used to load behind a
    // bitmap header (1.15 GB) where it was refused alone, and the JPEG asked for 14 GB.
    {"bmp-embedded-png-17000x17000.bmp", pixora::kImageTooLarge, {}},
    {"bmp-127x64-embedded-jpeg-60000x60000.bmp", pixora::kImageTooLarge, {}},
    // libwpg holds 16 bytes a bitmap pixel, and two more copies: counted before it is asked.
    {"wpg-bitmap-8192x8192-held-at-32-bytes-a-pixel.wpg", pixora::kImageTooLarge, {}},
    // Each ellipse fills most of a 5243-pixel page: more painting than the work budget allows.
    {"wpg-1300-ellipses-over-the-page.wpg", pixora::kImageTooLarge, {}},
    // Turning needs a band of whole strips beside the strip libtiff decodes: with the picture, over the budget.
    {"tiff-16384x16384-rgba-4096-rows-a-strip-turned.tif", pixora::kImageTooLarge, {}},
    {"pcx-short-bytesperline.pcx", pixora::kImageUnreadable, {}},
    {"pcx-huge-bytesperline.pcx", pixora::kImageUnreadable, {}},
    {"pcx-rle-run-crossing-lines.pcx", pixora::kImageOk,
     [](const QImage& image) { expectPixel(image, 3, 1, qRgb(7, 7, 7)); }},
    {"tga-rle-packet-crossing-rows.tga", pixora::kImageOk,
     [](const QImage& image) { expectPixel(image, 2, 1, qRgb(255, 0, 0)); }},
    {"tga-rle-past-file-end.tga", pixora::kImageUnreadable, {}},
    {"tga-65535x65535-few-bytes.tga", pixora::kImageTooLarge, {}},
    {"wmf-record-claiming-huge-size.wmf", pixora::kImageUnreadable, {}},
    {"wmf-no-eof-record.wmf", pixora::kImageUnreadable, {}},
    {"wmf-full-object-table.wmf", pixora::kImageOk,
     [](const QImage& image) { expectPixel(image, image.width() / 2, image.height() / 2, qRgb(255, 0, 0)); }},
    {"wmf-savedc-restoredc-clip.wmf", pixora::kImageOk, {}},
    {"wmf-clip-region.wmf", pixora::kImageOk,
     [](const QImage& image) {
         expectPixel(image, 45, 30, qRgb(255, 255, 255)); // inside the region: the rectangle's white fill
         expectPixel(image, 10, 10, qRgba(0, 0, 0, 0));   // outside: nothing drawn
         expectPixel(image, 70, 30, qRgba(0, 0, 0, 0));
     }},
    // Found by fuzzing: a string length of -1 made the text be read up to a zero byte, past the file.
    {"wmf-text-length-minus-one.wmf", pixora::kImageUnreadable, {}},
    // Font heights in logical units, one a pixel here: -100 asks for a character height of 100 (an H about 72), 100
    // for a cell of 100 (an H about 62). Drawn as points they were a third larger. Symbol-charset text showed nothing.
    {"wmf-font-height-character-and-cell.wmf", pixora::kImageOk,
     [](const QImage& image) {
         EXPECT_NEAR(inkHeight(image, 5, 100), 72, 5);
         EXPECT_NEAR(inkHeight(image, 100, 200), 62, 5);
         EXPECT_GT(inkHeight(image, 200, 295), 60);
     }},
    // Units of 0.01 mm, 0.0378 pixels each: a title of em 64 pixels, centred, and a label of em 26.65 above their
    // baselines (y 84 and 185). Both were drawn 15 % larger: the drawing was stretched to fill the page.
    {"wmf-text-at-mapped-font-height.wmf", pixora::kImageOk,
     [](const QImage& image) {
         ASSERT_EQ(image.size(), QSize(1056, 816));
         const auto [titleLeft, titleRight] = inkColumns(image, 0, 84);
         const double titleWidth =
             boldTextWidth(QStringLiteral("Metafile Companion Test Chart"), 1693 * 1056 / 27940.0);
         EXPECT_NEAR(titleRight - titleLeft + 1, titleWidth, titleWidth * 0.03);
         EXPECT_NEAR((titleLeft + titleRight + 1) / 2.0, 528, 528 * 0.01);
         const auto [labelLeft, labelRight] = inkColumns(image, 150, 185);
         const double labelWidth = boldTextWidth(QStringLiteral("Objects"), 705 * 1056 / 27940.0);
         EXPECT_NEAR(labelRight - labelLeft + 1, labelWidth, labelWidth * 0.03);
         EXPECT_NEAR(labelLeft, 1857 * 1056 / 27940.0, 3);
     }},
    {"wmf-plain-himetric-inch-square.wmf", pixora::kImageOk,
     [](const QImage& image) {
         EXPECT_NEAR(image.width(), 96, 2); // one inch at 96 dpi
         EXPECT_NEAR(image.height(), 96, 2);
     }},
    // Found by fuzzing: text thousands of units apart made a plain metafile gigantic.
    {"wmf-plain-drawing-far-apart.wmf", pixora::kImageOk,
     [](const QImage& image) { EXPECT_LE(qMax(image.width(), image.height()), 4096); }},
    {"tiff-strip-offset-past-end.tif", pixora::kImageUnreadable, {}},
    {"jpeg-16384x16384-empty-scan.jpg", pixora::kImageUnreadable, {}},
    {"jpeg-progressive-16384x16384-few-bytes.jpg", pixora::kImageTooLarge, {}},
    {"gif-screen-16385x16384.gif", pixora::kImageTooLarge, {}},
    // 0x12F0 / 257 = 18.9: rounded, not cut to its high byte 0x12; 0x0080 rounds to 0.
    {"png-16bit-grey-rounds-up.png", pixora::kImageOk,
     [](const QImage& image) {
         expectPixel(image, 0, 0, qRgb(19, 19, 19));
         expectPixel(image, 1, 0, qRgb(0, 0, 0));
     }},
    {"tiff-16bit-grey-rounds-up-turned.tif", pixora::kImageOk,
     [](const QImage& image) {
         ASSERT_EQ(image.size(), QSize(1, 2));
         expectPixel(image, 0, 0, qRgb(19, 19, 19));
         expectPixel(image, 0, 1, qRgb(0, 0, 0));
     }},
    {"tiff-16bit-white-is-zero-rounds.tif", pixora::kImageOk,
     [](const QImage& image) {
         expectPixel(image, 0, 0, qRgb(236, 236, 236));
         expectPixel(image, 1, 0, qRgb(255, 255, 255));
     }},
    {"tiff-16bit-faint-associated-alpha.tif", pixora::kImageOk,
     [](const QImage& image) { expectPixel(image, 0, 0, qRgba(128, 128, 128, 3)); }},
};

TEST(DecoderFixtures, DamagedFilesGiveTheirErrorOrTheirPicture)
{
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        const pixora::DecodeResult result =
            pixora::decodeImageFile(QStringLiteral(LUMORA_SOURCE_DIR "/tests/pixora-image/fixtures/") + fixture.file);
        EXPECT_EQ(result.errorCode, fixture.expectedCode);
        EXPECT_EQ(result.image.isNull(), result.errorCode != pixora::kImageOk);
        if (fixture.checkPicture && !result.image.isNull())
            fixture.checkPicture(result.image);
    }
}

// An Exif thumbnail brings its own end-of-image marker, so a file cut anywhere after it
// still ends like a whole one: only the decoder can tell.
TEST(DecoderFixtures, CutJpegIsRefusedWherever)
{
    for (const char* file : {"jpeg/pillow/flower.jpg", "jpeg/pillow/jpeg_ff00_header.jpg"}) {
        QFile whole(QStringLiteral(LUMORA_TESTDATA_DIR "/images/") + file);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        EXPECT_EQ(pixora::decodeImageData(bytes, file).errorCode, pixora::kImageOk);
        for (const int percent : {30, 60, 90, 99}) {
            SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(percent) + "%");
            const pixora::DecodeResult result =
                pixora::decodeImageData(bytes.first(bytes.size() * percent / 100), file);
            EXPECT_EQ(result.errorCode, pixora::kImageUnreadable);
            EXPECT_TRUE(result.image.isNull());
        }
    }
}

TEST(DecoderFixtures, FormatIsChosenByContentNotByExtension)
{
    const QString folder = QStringLiteral(LUMORA_TESTDATA_DIR "/images/broken/wrong-extension/");
    for (const char* file : {"bmp_content.pcx", "png_content.bmp", "gif_content.tif", "jpeg_content.gif",
                             "tga_content.png", "wmf_content.wpg"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(pixora::decodeImageFile(folder + file).errorCode, pixora::kImageOk);
    }
    EXPECT_EQ(pixora::decodeImageFile(folder + "text.jpg").errorCode, pixora::kImageUnknownType);
}

TEST(DecoderFixtures, MissingFileAndUnknownContent)
{
    EXPECT_EQ(pixora::decodeImageFile(QStringLiteral(LUMORA_SOURCE_DIR "/no-such-file.bmp")).errorCode,
              pixora::kImageFileMissing);
    EXPECT_EQ(pixora::decodeImageData("just some text, nothing like a picture", "notes.jpg").errorCode,
              pixora::kImageUnknownType);
}

} // namespace
