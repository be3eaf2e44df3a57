// pixora-effect --effect E [--grain G] [--progress P] A.png B.png OUT.png
// Writes the frame at fraction P (0..1) of effect E going from picture A to picture B.
#include "CommandLine.h"
#include "EffectFrames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <cmath>

namespace {

constexpr const char* kName = "pixora-effect";
// Printed after a usage mistake; kHelp repeats it as its first line.
constexpr const char* kUsage = "usage: pixora-effect --effect E [--grain G] [--progress P] A.png B.png OUT.png\n";
constexpr const char* kHelp = "usage: pixora-effect --effect E [--grain G] [--progress P] A.png B.png OUT.png\n"
                              "Writes the frame at fraction P of display effect E going from picture A to picture B.\n"
                              "  --effect E      effect number, 0..113\n"
                              "  --grain G       step size in pixels, 1..256 (default 8)\n"
                              "  --progress P    fraction of the effect, 0..1 (default 0.5)\n"
                              "  --help          show this text\n"
                              "  --version       show the version\n"
                              "Exit code 1 when a picture cannot be read or the frame written, 2 on bad usage.\n";

} // namespace

int main(int argc, char** argv)
{
    // Built before parsing so that app.arguments() supplies the list the parser reads.
    QCoreApplication app(argc, argv);
    // Qt's image plugins remark on odd but readable files; a failure is reported below instead.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    QCommandLineParser parser;
    const QCommandLineOption effectOption("effect", {}, "E");
    const QCommandLineOption grainOption("grain", {}, "G", "8");
    const QCommandLineOption progressOption("progress", {}, "P", "0.5");
    const QCommandLineOption helpOption(QStringList{"h", "help"});
    const QCommandLineOption versionOption("version");
    parser.addOptions({effectOption, grainOption, progressOption, helpOption, versionOption});
    // parse() rather than process(): process() would print and exit by itself, while this way
    // every mistake goes through tool::badUsage with exit code 2.
    if (!parser.parse(app.arguments()))
        return tool::badUsage(kName, parser.errorText(), kUsage);
    // Help and version are answered before the required --effect and files are checked, so either
    // works alone.
    if (parser.isSet(helpOption))
        return tool::showHelp(kHelp);
    if (parser.isSet(versionOption))
        return tool::showVersion(kName);

    const QStringList files = parser.positionalArguments();
    // --effect has no default value, so only its presence is checked here; its number is checked
    // below.
    if (!parser.isSet(effectOption))
        return tool::badUsage(kName, QStringLiteral("--effect is needed"), kUsage);
    if (files.size() != 3)
        return tool::badUsage(kName, QStringLiteral("two pictures and an output file are needed"), kUsage);
    bool ok = false;
    const int effect = parser.value(effectOption).toInt(&ok);
    if (!ok || effect < 0 || effect >= effects::kEffectCount)
        return tool::badUsage(kName, QStringLiteral("the effect must be a number from 0 to 113"), kUsage);
    const int grain = parser.value(grainOption).toInt(&ok);
    if (!ok || grain < 1 || grain > 256)
        return tool::badUsage(kName, QStringLiteral("the grain must be a number from 1 to 256"), kUsage);
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too.
    const double progress = parser.value(progressOption).toDouble(&ok);
    if (!ok || !(progress >= 0.0 && progress <= 1.0))
        return tool::badUsage(kName, QStringLiteral("the progress must be a number from 0 to 1"), kUsage);

    // Both pictures are read before anything is composed; the first that cannot be read ends the
    // run with exit code 1 and the reader's reason.
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        QImageReader reader(files[i]);
        pictures[i] = reader.read();
        if (pictures[i].isNull())
            return tool::workFailed(kName,
                                    QString("cannot read the picture %1: %2").arg(files[i], reader.errorString()));
    }
    const QImage& from = pictures[0];
    const QImage& to = pictures[1];

    // The step count follows picture B's size and the grain; progress picks the nearest step, e.g.
    // 0.5 of 7 steps is 3.5, which lround rounds to 4.
    const int steps = effects::stepCount(effect, to.size(), grain);
    const int step = int(std::lround(progress * steps));
    const QImage frame = effects::composeFrame(effect, from, to, step, grain);
    // With no format given, QImage::save chooses one from the output file's suffix.
    if (!frame.save(files[2]))
        return tool::workFailed(kName, QString("cannot write %1").arg(files[2]));
    return 0;
}
