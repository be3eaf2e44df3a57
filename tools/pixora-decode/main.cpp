// pixora-decode [--flip] [--reverse] [--rotation N] [--crop X,Y] [--palette N] [--dither N] INPUT OUTPUT.png
// Loads a picture through the image control's own pipeline and writes it as RGBA PNG (a palette PNG when the
// colours were reduced), so tests and benches see exactly what the control shows.
#include "CommandLine.h"
#include "ImageErrorMessage.h"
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

constexpr const char* kName = "pixora-decode";
constexpr const char* kUsage =
    "usage: pixora-decode [--flip] [--reverse] [--rotation N] [--crop X,Y] [--palette N] [--dither N] "
    "INPUT OUTPUT.png\n";
constexpr const char* kHelp =
    "usage: pixora-decode [--flip] [--reverse] [--rotation N] [--crop X,Y] [--palette N] [--dither N] "
    "INPUT OUTPUT.png\n"
    "Loads a picture through the image control's own load pipeline and writes it as PNG (RGBA, or the\n"
    "reduced palette when a palette type is given). Options and files may come in any order.\n"
    "  --flip          turn the picture upside down\n"
    "  --reverse       mirror it left to right\n"
    "  --rotation N    quarter turns clockwise, 0..3\n"
    "  --crop X,Y      keep this column and row and what lies right of and below them\n"
    "  --palette N     reduce the colours: 0 optimised, 1 fixed, 2 grey\n"
    "  --dither N      with a palette: 0 none, 1 Floyd-Steinberg, 2 ordered\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "A failed load prints \"error N\" (the control's error code), and on standard error the control's\n"
    "message and the file; exit code 1. Bad usage: exit code 2.\n";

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

// What the command line asks for: a picture to decode, help, the version, or a mistake.
struct Reading {
    std::optional<Request> request;
    bool help = false;
    bool version = false;
    QString problem;
};

Reading readRequest(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-reverse" reads as the word, not as the letters r, e, v, ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption flip("flip");
    const QCommandLineOption reverse("reverse");
    const QCommandLineOption rotation("rotation", {}, "N", "0");
    const QCommandLineOption crop("crop", {}, "X,Y");
    const QCommandLineOption palette("palette", {}, "N");
    const QCommandLineOption dither("dither", {}, "N", "0");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    parser.addOptions({flip, reverse, rotation, crop, palette, dither, help, version});
    Reading reading;
    if (!parser.parse(arguments)) {
        reading.problem = parser.errorText();
        return reading;
    }
    reading.help = parser.isSet(help);
    reading.version = parser.isSet(version);
    if (reading.help || reading.version)
        return reading;
    if (parser.positionalArguments().size() != 2) {
        reading.problem = QStringLiteral("an input and an output file are needed");
        return reading;
    }

    Request request;
    pixora::LoadSettings& settings = request.settings;
    settings.flip = parser.isSet(flip);
    settings.reverse = parser.isSet(reverse);
    const std::optional<int> turns = numberIn(parser.value(rotation), 0, 3);
    const std::optional<int> ditherType = numberIn(parser.value(dither), 0, 2);
    if (!turns || !ditherType) {
        reading.problem = !turns ? QStringLiteral("--rotation takes 0 to 3") : QStringLiteral("--dither takes 0 to 2");
        return reading;
    }
    settings.rotation = *turns;
    settings.ditherType = *ditherType;
    if (parser.isSet(palette)) {
        const std::optional<int> paletteType = numberIn(parser.value(palette), 0, 2);
        if (!paletteType) {
            reading.problem = QStringLiteral("--palette takes 0 to 2");
            return reading;
        }
        settings.paletteType = *paletteType;
    }
    if (parser.isSet(crop)) {
        // A position outside the picture keeps all of it, as in the control.
        const QStringList xy = parser.value(crop).split(',');
        const std::optional<int> x = xy.size() == 2 ? numberIn(xy[0], INT_MIN, INT_MAX) : std::nullopt;
        const std::optional<int> y = xy.size() == 2 ? numberIn(xy[1], INT_MIN, INT_MAX) : std::nullopt;
        if (!x || !y) {
            reading.problem = QStringLiteral("--crop takes a column and a row, X,Y");
            return reading;
        }
        settings.cropX = *x;
        settings.cropY = *y;
    }
    request.input = parser.positionalArguments()[0];
    request.output = parser.positionalArguments()[1];
    reading.request = request;
    return reading;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's application object takes options such as -reverse (right-to-left layout) for
    // itself, so ours are read first and Qt is given the program's name alone.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const Reading reading = readRequest(arguments);
    if (reading.help)
        return tool::showHelp(kHelp);
    if (reading.version)
        return tool::showVersion(kName);
    if (!reading.request)
        return tool::badUsage(kName, reading.problem, kUsage);
    const Request* request = &*reading.request;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // nothing is shown; no display is needed
    int qtArgumentCount = 1;
    QGuiApplication app(qtArgumentCount, argv); // text in metafiles needs the font database

    pixora::DecodeResult result = pixora::loadPicture(request->input, request->settings);
    if (result.errorCode != pixora::kImageOk) {
        std::printf("error %d\n", result.errorCode);
        std::fflush(stdout);
        return tool::workFailed(kName,
                                request->input + QStringLiteral(": ") + pixora::imageErrorMessage(result.errorCode));
    }
    QImage shown = std::move(result.image);
    // An opaque picture's alpha bytes are already 255: read as ARGB32 it is written with an
    // alpha channel like every other, and a big picture is not converted into a copy.
    if (shown.format() == QImage::Format_RGB32)
        shown.reinterpretAsFormat(QImage::Format_ARGB32);
    QImageWriter writer(request->output, "png");
    writer.setQuality(kPngQuality);
    if (!writer.write(shown))
        return tool::workFailed(kName, QStringLiteral("cannot write ") + request->output);
    return 0;
}
