/*
 * Runs the built command-line effect tool as a child process and checks its exit codes, messages
 * and output file. runTool starts the executable at kTool, waits up to 30 seconds and returns the
 * exit code with stderr and stdout; gradient draws the two input pictures. The first test compares
 * the written PNG pixel for pixel with effects::composeFrame for the same effect, grain and frame
 * index. The others check usage errors, read and write failures, and the help and version text.
 */
#include "EffectFrames.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixed at compile time from a build-directory macro, so the tests run the binary from the same
// build.
const QString kTool = QStringLiteral(LUMORA_BIN_DIR "/pixora-effect");

struct Run {
    int exitCode;
    QString errors;
    QString output;
};

Run runTool(const QStringList& arguments)
{
    QProcess process;
    process.start(kTool, arguments);
    // A hang is reported as exit code -1 with "did not finish", so it fails the exit-code check
    // instead of stalling the run.
    if (!process.waitForFinished(30000))
        return {-1, QStringLiteral("did not finish"), {}};
    // An abnormal exit also becomes -1, which never matches the expected 0, 1 or 2.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError()),
            QString::fromLocal8Bit(process.readAllStandardOutput())};
}

// Red rises by 4 per column and green by 5 per row; flip reverses the red ramp and changes blue
// from 200 to 40, so the two frames differ at every pixel. At 60 by 40 the largest values are 236
// and 195, which stay within 0 to 255.
QImage gradient(QSize size, bool flip)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(flip ? 255 - x * 4 : x * 4, y * 5, flip ? 40 : 200));
    return image;
}

} // namespace

class PixoraEffectToolTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheFrameTheEngineComposes()
    {
        QTemporaryDir dir;
        const QImage a = gradient(QSize(60, 40), false), b = gradient(QSize(60, 40), true);
        QVERIFY(a.save(dir.filePath("a.png")) && b.save(dir.filePath("b.png")));
        struct Case {
            QStringList options;
            int effect, grain;
            double progress;
        };
        // The first case gives only the effect, so it also checks the defaults the test expects:
        // grain 8 and progress 0.5.
        const Case cases[] = {
            {{"--effect", "22"}, 22, 8, 0.5},
            {{"--effect", "82", "--grain", "3", "--progress", "0.3"}, 82, 3, 0.3},
            {{"--effect", "1", "--progress", "0"}, 1, 8, 0.0},
            {{"--effect", "39", "--grain", "256", "--progress", "1"}, 39, 256, 1.0},
        };
        for (const Case& c : cases) {
            const QString out = dir.filePath("out.png");
            QFile::remove(out);
            const Run run = runTool(c.options + QStringList{dir.filePath("a.png"), dir.filePath("b.png"), out});
            QCOMPARE(run.exitCode, 0);
            // The frame index is progress times the step count, rounded. With progress 0 it is
            // frame 0; with progress 1 it is the last step.
            const int steps = effects::stepCount(c.effect, a.size(), c.grain);
            const QImage expected =
                effects::composeFrame(c.effect, a, b, int(std::lround(c.progress * steps)), c.grain);
            // The loaded PNG is converted to the format the inputs were drawn in before the pixel
            // comparison.
            QCOMPARE(QImage(out).convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
        }
    }

    // Bad usage exits 2 naming what is wrong, a picture that cannot be read or a frame that
    // cannot be written exits 1; neither writes anything.
    void refusesBadInputWithAMessage()
    {
        // Each case uses its own arguments against one shared temporary folder; out.png must never
        // appear there.
        QTemporaryDir dir;
        const QString a = dir.filePath("a.png"), b = dir.filePath("b.png"), junk = dir.filePath("junk.png");
        QVERIFY(gradient(QSize(8, 8), false).save(a) && gradient(QSize(8, 8), true).save(b));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts with the PNG signature and then has text, so it looks like a PNG but
        // cannot be decoded.
        file.write("\x89PNG\r\n\x1a\n truncated");
        file.close();
        const QString out = dir.filePath("out.png");
        struct Case {
            QStringList arguments;
            int exitCode;
            QString named; // a part of the message
        };
        // The bounds are effect 0 to 113, grain 1 to 256 and progress 0 to 1: 114, -1, 0, 257, 1.5
        // and nan are rejected, and the first test shows grain 256 and progress 0 and 1 being
        // accepted.
        const Case cases[] = {
            {{a, b, out}, 2, "--effect"},
            {{"--effect", "114", a, b, out}, 2, "effect"},
            {{"--effect", "-1", a, b, out}, 2, "effect"},
            {{"--effect", "seven", a, b, out}, 2, "effect"},
            {{"--effect", "1", "--grain", "0", a, b, out}, 2, "grain"},
            {{"--effect", "1", "--grain", "257", a, b, out}, 2, "grain"},
            {{"--effect", "1", "--progress", "1.5", a, b, out}, 2, "progress"},
            {{"--effect", "1", "--progress", "nan", a, b, out}, 2, "progress"},
            {{"--effect", "1", a, b}, 2, "output"},
            {{"--effect", "1", "--speed", "2", a, b, out}, 2, "'speed'"},
            {{"--effect"}, 2, "--effect"},
            {{"--effect", "1", junk, b, out}, 1, junk},
            {{"--effect", "1", a, dir.filePath("missing.png"), out}, 1, "missing.png"},
            {{"--effect", "1", a, b, dir.filePath("no/such/folder/out.png")}, 1, "cannot write"},
        };
        for (const Case& c : cases) {
            const Run run = runTool(c.arguments);
            // On failure the message shows the arguments, so the failing case can be found.
            QVERIFY2(run.exitCode == c.exitCode, qPrintable(c.arguments.join(' ')));
            QVERIFY2(run.errors.contains("pixora-effect: "), qPrintable(run.errors));
            QVERIFY2(run.errors.contains(c.named), qPrintable(run.errors));
            // The usage text appears exactly when the exit code is 2, and never for a read or
            // write failure.
            QCOMPARE(run.errors.contains("usage: pixora-effect"), c.exitCode == 2);
            // Checked for every case, including the unwritable path, which points elsewhere and
            // must not fall back to out.png.
            QVERIFY(!QFile::exists(out));
        }
    }

    // Both help spellings and the version option must exit 0, print to stdout and leave stderr
    // empty.
    void answersHelpAndVersion()
    {
        const struct {
            QString option;
            QString shown;
        } cases[] = {{"--help", "usage: pixora-effect"}, {"-h", "--progress P"}, {"--version", "pixora-effect 4.00\n"}};
        for (const auto& c : cases) {
            const Run run = runTool({c.option});
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.output.contains(c.shown), qPrintable(run.output));
            QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
        }
    }
};

QTEST_GUILESS_MAIN(PixoraEffectToolTest)
#include "PixoraEffectToolTest.moc"
