// pixora-decode [--flip] [--reverse] [--rotation N] [--crop X,Y] [--palette N] [--dither N] INPUT OUTPUT.png
// Loads a picture through the image control's own pipeline and writes it as RGBA PNG (a palette PNG when the
// colours were reduced), so tests and benches see exactly what the control shows.
#include "PicturePipeline.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QStringList>

#include <climits>
#include <cstdio>
#include <optional>

namespace {

// zlib's fastest level: the files are for tests and benches, and writing a picture of many
// megapixels at the default level takes far longer than loading it.
constexpr int kPngQuality = 80;

constexpr const char* kUsage =
    "usage: pixora-decode [--flip] [--reverse] [--rotation N] [--crop X,Y] [--palette N] [--dither N] "
    "INPUT OUTPUT.png\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// A whole number from first to last, or nothing.
std::optional<int> numberIn(const QString& text, int first, int last)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= first && value <= last ? std::optional<int>(value) : std::nullopt;
}

struct Request {
    pixora::LoadSettings settings;
    QString input;
    QString output;
};

std::optional<Request> readRequest(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-reverse" reads as the word, not as the letters r, e, v, ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption flip("flip", "Turn the picture upside down.");
    const QCommandLineOption reverse("reverse", "Mirror the picture left to right.");
    const QCommandLineOption rotation("rotation", "Quarter turns clockwise, 0..3.", "N", "0");
    const QCommandLineOption crop("crop", "Keep this column and row and what lies right of and below them.", "X,Y");
    const QCommandLineOption palette("palette", "Reduce the colours: 0 optimised, 1 fixed, 2 grey.", "N");
    const QCommandLineOption dither("dither", "With a palette: 0 none, 1 Floyd-Steinberg, 2 ordered.", "N", "0");
    parser.addOptions({flip, reverse, rotation, crop, palette, dither});
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 2)
        return std::nullopt;

    Request request;
    pixora::LoadSettings& settings = request.settings;
    settings.flip = parser.isSet(flip);
    settings.reverse = parser.isSet(reverse);
    const std::optional<int> turns = numberIn(parser.value(rotation), 0, 3);
    const std::optional<int> ditherType = numberIn(parser.value(dither), 0, 2);
    if (!turns || !ditherType)
        return std::nullopt;
    settings.rotation = *turns;
    settings.ditherType = *ditherType;
    if (parser.isSet(palette)) {
        const std::optional<int> paletteType = numberIn(parser.value(palette), 0, 2);
        if (!paletteType)
            return std::nullopt;
        settings.paletteType = *paletteType;
    }
    if (parser.isSet(crop)) {
        // A position outside the picture keeps all of it, as in the control.
        const QStringList xy = parser.value(crop).split(',');
        const std::optional<int> x = xy.size() == 2 ? numberIn(xy[0], INT_MIN, INT_MAX) : std::nullopt;
        const std::optional<int> y = xy.size() == 2 ? numberIn(xy[1], INT_MIN, INT_MAX) : std::nullopt;
        if (!x || !y)
            return std::nullopt;
        settings.cropX = *x;
        settings.cropY = *y;
    }
    request.input = parser.positionalArguments()[0];
    request.output = parser.positionalArguments()[1];
    return request;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's application object takes options such as -reverse (right-to-left layout) for
    // itself, so ours are read first and Qt is given the program's name alone.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::optional<Request> request = readRequest(arguments);
    if (!request)
        return usage();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // nothing is shown; no display is needed
    int qtArgumentCount = 1;
    QGuiApplication app(qtArgumentCount, argv); // text in metafiles needs the font database

    pixora::DecodeResult result = pixora::loadPicture(request->input, request->settings);
    if (result.errorCode != pixora::kImageOk) {
        std::printf("error %d\n", result.errorCode);
        return 1;
    }
    QImage shown = std::move(result.image);
    // An opaque picture's alpha bytes are already 255: read as ARGB32 it is written with an
    // alpha channel like every other, and a big picture is not converted into a copy.
    if (shown.format() == QImage::Format_RGB32)
        shown.reinterpretAsFormat(QImage::Format_ARGB32);
    QImageWriter writer(request->output, "png");
    writer.setQuality(kPngQuality);
    if (!writer.write(shown)) {
        std::fprintf(stderr, "pixora-decode: cannot write %s\n", qPrintable(request->output));
        return 1;
    }
    return 0;
}
