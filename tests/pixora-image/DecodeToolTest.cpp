// pixora-decode as tests and benches use it: exit code, "error N" line and the PNG it writes.
#include "DecodeResult.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

QString errorLine(pixora::ImageError error) { return QStringLiteral("error %1").arg(int(error)); }

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(LUMORA_BIN_DIR "/pixora-decode"), arguments);
    tool.waitForFinished(30000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()).trimmed()};
}

const QString kPicture = QStringLiteral(LUMORA_TESTDATA_DIR "/images/tga/pillow/200x32_rgb_tl_raw.tga");

TEST(DecodeTool, WritesTheLoadedPictureAsRgbaPng)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("out.png");
    ASSERT_EQ(runTool({"--flip", "--rotation", "1", kPicture, output}).exitCode, 0);
    const QImage written(output);
    EXPECT_EQ(written.size(), QSize(32, 200)); // turned a quarter
    EXPECT_TRUE(written.hasAlphaChannel());
}

QImage decodeWith(const QStringList& arguments)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("out.png");
    QStringList all;
    for (const QString& argument : arguments)
        all.append(argument == "IN" ? kPicture : argument == "OUT" ? output : argument);
    if (runTool(all).exitCode != 0)
        return {};
    return QImage(output).convertToFormat(QImage::Format_ARGB32);
}

// Every option reaches the tool, whatever its place among the others and the files: Qt's
// application object must not take -reverse as its own right-to-left switch.
TEST(DecodeTool, OptionsWorkInAnyOrder)
{
    const QImage plain = decodeWith({"IN", "OUT"});
    ASSERT_EQ(plain.size(), QSize(200, 32));
    const QImage mirrored = plain.mirrored(true, false);
    const QImage mirroredAndTurned = mirrored.transformed(QTransform().rotate(90));
    struct Case {
        QStringList arguments;
        QImage expected;
    };
    const Case cases[] = {
        {{"--reverse", "IN", "OUT"}, mirrored},
        {{"-reverse", "IN", "OUT"}, mirrored},
        {{"IN", "OUT", "--reverse"}, mirrored},
        {{"--flip", "IN", "OUT"}, plain.mirrored(false, true)},
        {{"--flip", "--reverse", "IN", "OUT"}, plain.transformed(QTransform().rotate(180))},
        {{"--rotation", "1", "--reverse", "IN", "OUT"}, mirroredAndTurned},
        {{"--reverse", "IN", "--rotation", "1", "OUT"}, mirroredAndTurned},
        {{"--crop", "10,5", "--reverse", "IN", "OUT"}, mirrored.copy(10, 5, 190, 27)},
        {{"IN", "--reverse", "OUT", "--crop", "10,5"}, mirrored.copy(10, 5, 190, 27)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(decodeWith(c.arguments), c.expected);
    }
}

TEST(DecodeTool, PaletteAndDitherWorkInAnyOrder)
{
    const QImage paletteFirst = decodeWith({"--palette", "2", "--dither", "1", "--reverse", "IN", "OUT"});
    const QImage ditherFirst = decodeWith({"--dither", "1", "IN", "OUT", "--reverse", "--palette", "2"});
    ASSERT_FALSE(paletteFirst.isNull());
    EXPECT_EQ(paletteFirst, ditherFirst);
    EXPECT_TRUE(paletteFirst.allGray());
    EXPECT_NE(paletteFirst, decodeWith({"--palette", "2", "--dither", "1", "IN", "OUT"}));
}

TEST(DecodeTool, FailedLoadPrintsTheErrorCode)
{
    QTemporaryDir folder;
    const ToolRun missing =
        runTool({QStringLiteral(LUMORA_TESTDATA_DIR "/images/no-such.bmp"), folder.filePath("x.png")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, errorLine(pixora::kImageFileMissing));
    const ToolRun empty =
        runTool({QStringLiteral(LUMORA_TESTDATA_DIR "/images/broken/zero-byte/empty.png"), folder.filePath("x.png")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.output, errorLine(pixora::kImageUnknownType));
}

TEST(DecodeTool, RefusesBadArguments)
{
    EXPECT_EQ(runTool({"--rotation", "7", kPicture, "x.png"}).exitCode, 2);
    EXPECT_EQ(runTool({kPicture}).exitCode, 2);
    EXPECT_EQ(runTool({"--palette", "3", kPicture, "x.png"}).exitCode, 2);
    EXPECT_EQ(runTool({"--crop", "10", kPicture, "x.png"}).exitCode, 2);
    EXPECT_EQ(runTool({"--upside-down", kPicture, "x.png"}).exitCode, 2);
}

} // namespace
