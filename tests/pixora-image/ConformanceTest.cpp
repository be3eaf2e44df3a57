// Every file of the shared image corpus, decoded as the control decodes it: "ok" files
// match their reference decode, "fail" files give an error, "either" files never crash.
#include "CorpusManifest.h"
#include "ImageDecoder.h"
#include "PictureCompare.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Lossless formats match exactly, except that 16-bit samples may round either way and
// TIFF's premultiplied RGBA interface costs a level at partial alpha. JPEG references come
// from another libjpeg build (IDCT rounding). Vector pictures are antialiased by another
// renderer with other fonts, so only the overall picture is compared.
const QMap<QString, Tolerance> kToleranceByFormat = {
    {"BMP", {0, 0.0, 0}},  {"DIB", {0, 0.0, 0}},  {"RLE", {0, 0.0, 0}},   {"GIF", {0, 0.0, 0}},
    {"PCX", {0, 0.0, 0}},  {"TGA", {0, 0.0, 0}},  {"PNG", {1, 1.0, 0}},   {"TIFF", {2, 1.0, 0}},
    {"JPEG", {12, 1.0, 0}}, {"WMF", {255, 40.0, 1}}, {"WPG", {255, 40.0, 1}},
};

class Conformance : public testing::TestWithParam<QString> {};

TEST_P(Conformance, CorpusFilesDecodeAsExpected)
{
    const QString format = GetParam();
    int checked = 0;
    for (const CorpusEntry& entry : readManifest()) {
        if (entry.format != format)
            continue;
        ++checked;
        SCOPED_TRACE(entry.path.toStdString());
        const pixora::DecodeResult result = pixora::decodeImageFile(corpusDir() + "/" + entry.path);
        EXPECT_EQ(result.image.isNull(), result.errorCode != pixora::kImageOk);
        if (entry.expect == "fail") {
            EXPECT_NE(result.errorCode, pixora::kImageOk);
        } else if (entry.expect == "ok") {
            ASSERT_EQ(result.errorCode, pixora::kImageOk);
            const QImage reference(referencePath(entry));
            ASSERT_FALSE(reference.isNull());
            const QString difference = comparePictures(result.image, reference, kToleranceByFormat[format]);
            EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, Conformance,
                         testing::Values("BMP", "DIB", "RLE", "GIF", "JPEG", "PCX", "PNG", "TGA", "TIFF", "WMF", "WPG"),
                         [](const auto& info) { return info.param.toStdString(); });

} // namespace
