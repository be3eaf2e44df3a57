// Every file of the shared image corpus, decoded as the control decodes it: "ok" files
// match their reference decode, "fail" files give an error, "either" files never crash.
#include "CorpusManifest.h"
#include "ImageDecoder.h"
#include "PictureCompare.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Lossless formats match exactly, except that 16-bit samples may round either way (PNG,
// TIFF): we round, some references keep the high byte, so with four channels most pixels
// of a 16-bit RGBA TIFF are a level apart; and TIFF's premultiplied RGBA interface costs a
// level at partial alpha. JPEG references come from another libjpeg build, whose IDCT
// rounds a few levels apart.
// Metafiles are drawn by another renderer with other fonts (it falls back to one sans
// face for every font): their size must agree (a plain metafile's size is measured from
// its drawing, so within a third), what each draws (the other renderer stretches a drawing
// to fill its frame), shrunk fourfold on white, must agree on average within 35 levels, and
// the inked area must be about the same.
const QMap<QString, Tolerance> kToleranceByFormat = {
    {"BMP", {0, 0.0}},   {"DIB", {0, 0.0}},           {"RLE", {0, 0.0}},          {"GIF", {0, 0.0}},
    {"PCX", {0, 0.0}},   {"TGA", {0, 0.0}},           {"PNG", {1, 1.0}},          {"TIFF", {2, 1.5}},
    {"JPEG", {12, 1.0}}, {"WMF", {255, 35.0, 34, 4, true}}, {"WPG", {255, 35.0, 1, 4}},
};

class Conformance : public testing::TestWithParam<std::string> {};

TEST_P(Conformance, CorpusFilesDecodeAsExpected)
{
    const QString format = QString::fromStdString(GetParam());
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
            EXPECT_EQ(result.errorCode, pixora::kImageOk);
            if (result.errorCode != pixora::kImageOk)
                continue;
            const QImage reference(referencePath(entry));
            EXPECT_FALSE(reference.isNull());
            const QString difference = comparePictures(result.image, reference, kToleranceByFormat[format]);
            EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, Conformance,
                         testing::Values("BMP", "DIB", "RLE", "GIF", "JPEG", "PCX", "PNG", "TGA", "TIFF", "WMF", "WPG"),
                         [](const auto& info) { return info.param; });

} // namespace
