// Replays every input the fuzzers kept (fuzz/corpus/<target>/) through the decoders,
// as the fuzz targets feed them: nothing may crash, and a picture comes only with success.
#include "ImageDecoder.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Decoder = std::function<pixora::DecodeResult(QByteArrayView)>;

Decoder decoderOf(pixora::ImageFormat format)
{
    return [format](QByteArrayView data) { return pixora::decodeImageAs(format, data); };
}

pixora::DecodeResult loadAsFuzzed(QByteArrayView data)
{
    static const char* const kExtensions[] = {"bmp", "dib", "gif", "jpg", "pcx", "png",
                                              "rle", "tga", "tif", "wmf", "wpg", "jif"};
    if (data.isEmpty())
        return {};
    const QString name = QString("input.") + kExtensions[uint8_t(data[0]) % std::size(kExtensions)];
    return pixora::decodeImageData(data.sliced(1), name);
}

class FuzzCorpusReplay : public testing::TestWithParam<std::pair<const char*, Decoder>> {};

TEST_P(FuzzCorpusReplay, KeptInputsDecodeWithoutCrashing)
{
    const auto& [target, decode] = GetParam();
    const QDir corpus(QStringLiteral(LUMORA_SOURCE_DIR "/fuzz/corpus/") + target);
    const QStringList files = corpus.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A copy in a buffer of exactly the file's size, as libFuzzer passes it: a QByteArray ends in
        // a zero byte that would hide reads past the end.
        const QByteArray contents = file.readAll();
        const auto exact = std::make_unique_for_overwrite<char[]>(std::max<qsizetype>(contents.size(), 1));
        std::copy(contents.begin(), contents.end(), exact.get());
        const pixora::DecodeResult result = decode(QByteArrayView(exact.get(), contents.size()));
        EXPECT_EQ(result.image.isNull(), result.errorCode != pixora::kImageOk);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusReplay,
                         testing::Values(std::pair<const char*, Decoder>{"bmp", decoderOf(pixora::ImageFormat::Bmp)},
                                         std::pair<const char*, Decoder>{"pcx", decoderOf(pixora::ImageFormat::Pcx)},
                                         std::pair<const char*, Decoder>{"tga", decoderOf(pixora::ImageFormat::Tga)},
                                         std::pair<const char*, Decoder>{"wmf", decoderOf(pixora::ImageFormat::Wmf)},
                                         std::pair<const char*, Decoder>{"wpg", decoderOf(pixora::ImageFormat::Wpg)},
                                         std::pair<const char*, Decoder>{"image_load", loadAsFuzzed}),
                         [](const auto& info) { return std::string(info.param.first); });

} // namespace
