// pixora-decode as tests and benches use it: exit code, "error N" line and the PNG it writes.
#include "DecodeResult.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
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
    EXPECT_EQ(written.size(), QSize(32, 200));  // turned a quarter
    EXPECT_TRUE(written.hasAlphaChannel());
}

TEST(DecodeTool, FailedLoadPrintsTheErrorCode)
{
    QTemporaryDir folder;
    const ToolRun missing = runTool({QStringLiteral(LUMORA_TESTDATA_DIR "/images/no-such.bmp"), folder.filePath("x.png")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, errorLine(pixora::kImageFileMissing));
    const ToolRun empty = runTool({QStringLiteral(LUMORA_TESTDATA_DIR "/images/broken/zero-byte/empty.png"),
                                   folder.filePath("x.png")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.output, errorLine(pixora::kImageUnknownType));
}

TEST(DecodeTool, RefusesBadArguments)
{
    EXPECT_EQ(runTool({"--rotation", "7", kPicture, "x.png"}).exitCode, 2);
    EXPECT_EQ(runTool({kPicture}).exitCode, 2);
}

} // namespace
