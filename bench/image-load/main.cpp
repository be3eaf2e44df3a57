// image-load-bench: for each format, the time to load a large picture through the image
// control's decoder against the fastest bare decoder available for it, called in this process and decoding
// into the same kind of memory, as a ratio (below 1 = faster); then the time from setting a PNG on the image
// control to its first picture on screen. One line per format, then the geometric mean on the last line.
#include "BenchPictures.h"
#include "ImageDecoder.h"
#include "Pixora.h"
#include "ReferenceDecoders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kPictureWidth = 3000;
constexpr int kPictureHeight = 2000;
constexpr int kRuns = 7;

struct Timings {
    double oursMs = 1e18;
    double referenceMs = 1e18;
    bool ok = true;
};

double timedMs(const std::function<bool()>& work, bool& ok)
{
    QElapsedTimer timer;
    timer.start();
    ok = ok && work();
    return timer.nsecsElapsed() / 1e6;
}

// Best of several runs, ours and the reference taking turns, so that other work on the
// machine disturbs both alike.
Timings bestOfRuns(const std::function<bool()>& ours, const std::function<bool()>& reference)
{
    Timings best;
    for (int run = 0; run < kRuns; ++run) {
        best.oursMs = std::min(best.oursMs, timedMs(ours, best.ok));
        best.referenceMs = std::min(best.referenceMs, timedMs(reference, best.ok));
    }
    return best;
}

// From setting the file on the image control to its picture painted in a window.
double timeToFirstPictureMs(const QString& path)
{
    Pixora control;
    control.setSizeMode(Pixora::kSizeNatural);
    control.show();
    double best = 1e18;
    for (int run = 0; run < kRuns; ++run) {
        control.setFileName(QString());
        QElapsedTimer timer;
        timer.start();
        control.setFileName(path);
        control.repaint();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    startImageMagick(argv[0]);
    QTemporaryDir folder;
    const QImage picture = makeBenchPicture(kPictureWidth, kPictureHeight);

    struct Case {
        const char* format;
        const char* reference;
        std::function<bool(const QString&)> decodeReference;
    };
    const Case cases[] = {
        {"JPEG", "libjpeg-turbo", decodeWithLibjpegTurbo},
        {"PNG", "libpng", decodeWithLibpng},
        {"TIFF", "libtiff", decodeWithLibtiff},
        {"BMP", "ImageMagick", decodeWithImageMagick},
        {"TGA", "ImageMagick", decodeWithImageMagick},
        {"PCX", "ImageMagick", decodeWithImageMagick},
        {"WMF", "ImageMagick", decodeWithImageMagick},
    };
    double logSum = 0;
    int measured = 0;
    for (const Case& c : cases) {
        const QString path = writeBenchFile(picture, c.format, folder.path());
        if (path.isEmpty()) {
            std::printf("%s skipped: cannot write the bench file\n", c.format);
            continue;
        }
        const Timings t = bestOfRuns([&] { return pixora::decodeImageFile(path).errorCode == pixora::kImageOk; },
                                     [&] { return c.decodeReference(path); });
        if (!t.ok) {
            std::printf("%s skipped: a decoder failed\n", c.format);
            continue;
        }
        const double ratio = t.oursMs / t.referenceMs;
        std::printf("%s ratio %.2f  (%.1f ms, %s %.1f ms)\n", c.format, ratio, t.oursMs, c.reference, t.referenceMs);
        logSum += std::log(ratio);
        ++measured;
        if (QByteArrayView(c.format) == "PNG")
            std::printf("PNG time to first picture %.1f ms (set on the image control to painted)\n",
                        timeToFirstPictureMs(path));
    }
    std::printf("geometric mean ratio %.2f\n", measured ? std::exp(logSum / measured) : 0.0);
    return measured ? 0 : 1;
}
