// pixora-decode [--flip] [--reverse] [--rotation N] [--crop X,Y] [--palette N] [--dither N] INPUT OUTPUT.png
// Loads a picture through the image control's own pipeline and writes it as RGBA PNG (a palette PNG when the
// colours were reduced), so tests and benches see exactly what the control shows.
#include "PicturePipeline.h"

#include <QGuiApplication>
#include <QImage>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: pixora-decode [--flip] [--reverse] [--rotation N] [--crop X,Y] [--palette N] "
                         "[--dither N] INPUT OUTPUT.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);  // text in metafiles needs the font database
    QStringList args = app.arguments().mid(1);
    pixora::LoadSettings settings;
    QStringList files;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == "--flip") {
            settings.flip = true;
        } else if (arg == "--reverse") {
            settings.reverse = true;
        } else if (arg == "--rotation") {
            bool ok = false;
            const int rotation = args.isEmpty() ? -1 : args.takeFirst().toInt(&ok);
            if (!ok || rotation < 0 || rotation > 3)
                return usage();
            settings.rotation = rotation;
        } else if (arg == "--crop") {
            // A position outside the picture keeps all of it, as in the control.
            const QStringList xy = args.isEmpty() ? QStringList() : args.takeFirst().split(',');
            bool okX = false, okY = false;
            if (xy.size() != 2)
                return usage();
            settings.cropX = xy[0].trimmed().toInt(&okX);
            settings.cropY = xy[1].trimmed().toInt(&okY);
            if (!okX || !okY)
                return usage();
        } else if (arg == "--palette" || arg == "--dither") {
            bool ok = false;
            const int code = args.isEmpty() ? -1 : args.takeFirst().toInt(&ok);
            if (!ok || code < 0 || code > 2)
                return usage();
            (arg == "--palette" ? settings.paletteType : settings.ditherType) = code;
        } else if (arg.startsWith("--")) {
            return usage();
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 2)
        return usage();

    const pixora::DecodeResult result = pixora::loadPicture(files[0], settings);
    if (result.errorCode != pixora::kImageOk) {
        std::printf("error %d\n", result.errorCode);
        return 1;
    }
    const QImage& shown = result.image.format() == QImage::Format_Indexed8
        ? result.image
        : result.image.convertToFormat(QImage::Format_RGBA8888);
    if (!shown.save(files[1], "png")) {
        std::fprintf(stderr, "pixora-decode: cannot write %s\n", qPrintable(files[1]));
        return 1;
    }
    return 0;
}
