// pixora-effect --effect E [--grain G] [--progress P] A.png B.png OUT.png
// Writes the frame at fraction P (0..1) of effect E going from picture A to picture B.
#include "EffectFrames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <cmath>
#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "pixora-effect: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt's image plugins remark on odd but readable files; a failure is reported below instead.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes one frame of a display effect.");
    parser.addHelpOption();
    const QCommandLineOption effectOption("effect", "Effect number 0..113.", "E");
    const QCommandLineOption grainOption("grain", "Step size in pixels, 1..256 (default 8).", "G", "8");
    const QCommandLineOption progressOption("progress", "Fraction of the effect, 0..1 (default 0.5).", "P", "0.5");
    parser.addOptions({effectOption, grainOption, progressOption});
    parser.addPositionalArgument("A", "The picture on screen before.");
    parser.addPositionalArgument("B", "The new picture.");
    parser.addPositionalArgument("OUT", "Where the frame is written.");
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(effectOption) || files.size() != 3)
        return fail("usage: pixora-effect --effect E [--grain G] [--progress P] A.png B.png OUT.png");
    bool ok = false;
    const int effect = parser.value(effectOption).toInt(&ok);
    if (!ok || effect < 0 || effect >= effects::kEffectCount)
        return fail("the effect must be a number from 0 to 113");
    const int grain = parser.value(grainOption).toInt(&ok);
    if (!ok || grain < 1 || grain > 256)
        return fail("the grain must be a number from 1 to 256");
    const double progress = parser.value(progressOption).toDouble(&ok);
    if (!ok || !(progress >= 0.0 && progress <= 1.0))
        return fail("the progress must be a number from 0 to 1");

    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        QImageReader reader(files[i]);
        pictures[i] = reader.read();
        if (pictures[i].isNull())
            return fail(QString("cannot read the picture %1: %2").arg(files[i], reader.errorString()));
    }
    const QImage& from = pictures[0];
    const QImage& to = pictures[1];

    const int steps = effects::stepCount(effect, to.size(), grain);
    const int step = int(std::lround(progress * steps));
    const QImage frame = effects::composeFrame(effect, from, to, step, grain);
    if (!frame.save(files[2]))
        return fail(QString("cannot write %1").arg(files[2]));
    return 0;
}
