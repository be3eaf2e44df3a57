// pixora-decode as tests and benches use it: exit code, "error N" line and the PNG it writes.
#include "DecodeResult.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

// The line the tool prints on standard output for a failed load: "error" and the code's numeric
// value.
QString errorLine(pixora::ImageError error) { return QStringLiteral("error %1").arg(int(error)); }

struct ToolRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

ToolRun runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(LUMORA_BIN_DIR "/pixora-decode"), arguments);
    // Waits at most 30 seconds for the tool to end.
    tool.waitForFinished(30000);
    // A run that does not end normally, such as a crash, reports exit code -1, which no case
    // expects. Standard output is trimmed so whole-output comparisons ignore the final newline;
    // standard error is kept as written, since cases only look for parts of it.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()).trimmed(), QString::fromUtf8(tool.readAllStandardError())};
}

const QString kPicture = QStringLiteral(LUMORA_TESTDATA_DIR "/images/tga/pillow/200x32_rgb_tl_raw.tga");

TEST(DecodeTool, WritesTheLoadedPictureAsRgbaPng)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("out.png");
    // A rotation of 1 turns the 200 x 32 picture a quarter, giving 32 x 200; the flip leaves the
    // size as it is.
    ASSERT_EQ(runTool({"--flip", "--rotation", "1", kPicture, output}).exitCode, 0);
    const QImage written(output);
    EXPECT_EQ(written.size(), QSize(32, 200)); // turned a quarter
    // The source is a plain RGB picture, yet the written PNG has an alpha channel.
    EXPECT_TRUE(written.hasAlphaChannel());
}

QImage decodeWith(const QStringList& arguments)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("out.png");
    QStringList all;
    for (const QString& argument : arguments)
        all.append(argument == "IN" ? kPicture : argument == "OUT" ? output : argument);
    // A failed run gives a null image, which equals none of the expected pictures, so that case
    // fails.
    if (runTool(all).exitCode != 0)
        return {};
    // Converted to one format so that QImage equality compares pixels, not storage formats.
    return QImage(output).convertToFormat(QImage::Format_ARGB32);
}

// Every option reaches the tool, whatever its place among the others and the files: Qt's
// application object must not take -reverse as its own right-to-left switch.
TEST(DecodeTool, OptionsWorkInAnyOrder)
{
    const QImage plain = decodeWith({"IN", "OUT"});
    ASSERT_EQ(plain.size(), QSize(200, 32));
    // The expected results are built from the plain decode: --reverse mirrors left to right,
    // --flip mirrors top to bottom, and both together match a half turn.
    const QImage mirrored = plain.mirrored(true, false);
    // With --rotation, the picture is mirrored first and then turned.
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
    // The decode without --reverse differs, which shows that --reverse still applies when palette
    // and dither options are given.
    EXPECT_NE(paletteFirst, decodeWith({"--palette", "2", "--dither", "1", "IN", "OUT"}));
}

// What the tool prints and returns for each kind of command line: help and version (0), a
// failed load (1: the error code, and the control's message with the file), bad usage (2:
// what is wrong, named, and the usage line).
TEST(DecodeTool, AnswersEveryKindOfCommandLine)
{
    QTemporaryDir folder;
    const QString out = folder.filePath("x.png");
    const QString missing = QStringLiteral(LUMORA_TESTDATA_DIR "/images/no-such.bmp");
    const QString empty = QStringLiteral(LUMORA_TESTDATA_DIR "/images/broken/zero-byte/empty.png");
    struct Case {
        QStringList arguments;
        int exitCode;
        // The "..." prefix is stripped before the containment check.
        QString output;            // all of standard output, or, starting with "...", a part of it
        QStringList errorsInclude; // parts of standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "...usage: pixora-decode", {}},
        {{"-h"}, 0, "...--rotation N", {}},
        {{"--version"}, 0, "pixora-decode 4.00", {}},
        {{missing, out}, 1, errorLine(pixora::kImageFileMissing), {missing + ": Cannot find the image file."}},
        {{empty, out}, 1, errorLine(pixora::kImageUnknownType), {empty + ": The image file type is unknown."}},
        {{kPicture, folder.filePath("no/such/folder/x.png")}, 1, "", {"cannot write"}},
        {{"--upside-down", kPicture, out}, 2, "", {"'upside-down'", "usage: pixora-decode"}},
        {{"--rotation", "7", kPicture, out}, 2, "", {"--rotation", "usage:"}},
        {{"--rotation"}, 2, "", {"--rotation", "usage:"}},
        {{kPicture}, 2, "", {"input and an output", "usage:"}},
        {{}, 2, "", {"usage:"}},
        {{"--palette", "3", kPicture, out}, 2, "", {"--palette"}},
        {{"--dither", "x", kPicture, out}, 2, "", {"--dither"}},
        {{"--crop", "10", kPicture, out}, 2, "", {"--crop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        if (c.output.startsWith("..."))
            EXPECT_TRUE(run.output.contains(c.output.mid(3))) << run.output.toStdString();
        else
            EXPECT_EQ(run.output, c.output);
        for (const QString& part : c.errorsInclude)
            EXPECT_TRUE(run.errors.contains(part)) << run.errors.toStdString();
        // Exit code 0 comes with an empty standard error, and every other exit code comes with
        // some text there.
        EXPECT_EQ(run.exitCode == 0, run.errors.isEmpty()) << run.errors.toStdString();
    }
}

} // namespace
