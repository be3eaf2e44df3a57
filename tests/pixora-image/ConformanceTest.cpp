// Every file of the shared image corpus, decoded as the control decodes it: "ok" files
// match their reference decode, "fail" files give an error, "either" files never crash.
#include "CorpusManifest.h"
#include "ImageDecoder.h"
#include "PictureCompare.h"

#include <QMap>
#include <QTransform>

#include <optional>
#include <gtest/gtest.h>

namespace {

// Lossless formats match exactly, except that 16-bit samples may round either way (PNG,
// TIFF) and TIFF's premultiplied RGBA interface costs a level at partial alpha. JPEG
// references come from another libjpeg build, whose IDCT rounds a few levels apart.
// Metafiles are drawn by another renderer with other fonts (it falls back to one sans
// face for every font): their size must agree (a plain metafile's size is measured from
// its drawing, so within a third), the picture shrunk fourfold on white must agree on
// average within 35 levels, and the inked area must be about the same.
const QMap<QString, Tolerance> kToleranceByFormat = {
    {"BMP", {0, 0.0}},  {"DIB", {0, 0.0}},  {"RLE", {0, 0.0}},  {"GIF", {0, 0.0}},
    {"PCX", {0, 0.0}},  {"TGA", {0, 0.0}},  {"PNG", {1, 1.0}},  {"TIFF", {2, 1.0}},
    {"JPEG", {12, 1.0}}, {"WMF", {255, 35.0, 34, 4}}, {"WPG", {255, 35.0, 1, 4}},
};

// Files whose reference breaks the corpus's own conventions, and how we compare them.
struct KnownDeviation {
    const char* path;
    QTransform referenceToUpright;
    std::optional<Tolerance> tolerance;
};
const KnownDeviation kKnownDeviations[] = {
    // 16-bit samples with associated alpha: libtiff hands them over premultiplied in 8 bits,
    // so colours under nearly transparent pixels lose precision when unpremultiplied.
    {"tiff/pillow/tiff_16bit_RGBa.tiff", QTransform(), Tolerance{255, 6.0}},
};

const KnownDeviation* knownDeviation(const CorpusEntry& entry)
{
    for (const KnownDeviation& deviation : kKnownDeviations)
        if (entry.path == deviation.path)
            return &deviation;
    return nullptr;
}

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
            const KnownDeviation* deviation = knownDeviation(entry);
            QImage reference(referencePath(entry));
            EXPECT_FALSE(reference.isNull());
            Tolerance tolerance = kToleranceByFormat[format];
            if (deviation) {
                reference = reference.transformed(deviation->referenceToUpright);
                tolerance = deviation->tolerance.value_or(tolerance);
            }
            const QString difference = comparePictures(result.image, reference, tolerance);
            EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, Conformance,
                         testing::Values("BMP", "DIB", "RLE", "GIF", "JPEG", "PCX", "PNG", "TGA", "TIFF", "WMF", "WPG"),
                         [](const auto& info) { return info.param; });

} // namespace
