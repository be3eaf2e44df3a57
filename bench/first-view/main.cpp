// Time from setting FileName to the first rows of the picture painted in the window, for a 100 megapixel
// JPEG and a 16384 x 16384 PNG, the control hidden for the load as the viewer hides it (and for the JPEG
// stretched, to the reduced picture painted first); beside it the time
// to the whole picture, and the time Qt's own reader (libjpeg-turbo, libpng) takes to decode the file, the
// earliest a viewer that waits for the whole picture could show anything.
#include "LargePictureFiles.h"
#include "Pixora.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <algorithm>
#include <cstdio>

namespace {

constexpr double kTargetMs = 100;

// Notes when a widget of the first view has finished painting, which is when its rows are in the window.
class PaintWatch : public QApplication {
public:
    using QApplication::QApplication;

    void startWatch()
    {
        clock_.start();
        firstRowsNs_ = -1;
    }
    double firstRowsMs() const { return firstRowsNs_ < 0 ? -1 : firstRowsNs_ / 1e6; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool handled = QApplication::notify(receiver, event);
        if (event->type() == QEvent::Paint && firstRowsNs_ < 0 && receiver->inherits("FirstRowsView"))
            firstRowsNs_ = clock_.nsecsElapsed();
        return handled;
    }

private:
    QElapsedTimer clock_;
    qint64 firstRowsNs_ = -1;
};

QString benchFile(const char* name, int width, int height, bool (*write)(const QString&, int, int))
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../first-view");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!QFileInfo::exists(path)) {
        std::printf("writing %s (%d x %d)...\n", qPrintable(path), width, height);
        std::fflush(stdout);
        if (!write(path, width, height))
            return {};
    }
    return path;
}

double readerMs(const QString& path)
{
    QImageReader::setAllocationLimit(0);
    QElapsedTimer timer;
    timer.start();
    QImageReader reader(path);
    const QImage image = reader.read();
    return image.isNull() ? -1 : timer.nsecsElapsed() / 1e6;
}

// Returns the time to the first rows (or the reduced picture, stretched), or -1.
double measure(PaintWatch& app, const char* label, const QString& path, int sizeMode = Pixora::kSizeNatural)
{
    QWidget window;
    window.resize(1280, 800);
    auto* control = new Pixora(&window);
    control->setSizeMode(sizeMode);
    window.show();
    app.processEvents();
    control->hide();
    control->setFileName(QString());

    QElapsedTimer whole;
    app.startWatch();
    whole.start();
    control->setFileName(path);
    const double wholeMs = whole.nsecsElapsed() / 1e6;
    const double firstMs = app.firstRowsMs();
    const double peerMs = readerMs(path);
    std::printf("%s: first view painted %.1f ms, whole picture %.1f ms (error %d); Qt reader decode %.1f ms; "
                "first rows / reader %.3f\n",
                label, firstMs, wholeMs, int(control->ErrorCode()), peerMs, peerMs > 0 ? firstMs / peerMs : -1);
    std::fflush(stdout);
    return control->ErrorCode() == 0 ? firstMs : -1;
}

} // namespace

int main(int argc, char** argv)
{
    PaintWatch app(argc, argv);
    const QString jpeg = benchFile("100mp.jpg", 12288, 8192, writeLargeJpeg);
    const QString png = benchFile("16384.png", 16384, 16384, writeLargePng);
    if (jpeg.isEmpty() || png.isEmpty()) {
        std::printf("cannot write the bench pictures\n");
        return 1;
    }
    const double jpegMs = measure(app, "JPEG 100 MP", jpeg);
    const double pngMs = measure(app, "PNG 16384x16384", png);
    measure(app, "JPEG 100 MP stretched (Fit Image to Window), reduced first", jpeg, Pixora::kSizeStretch);
    if (jpegMs < 0 || pngMs < 0) {
        std::printf("a first view was not painted\n");
        return 1;
    }
    std::printf("first rows on screen, worst of JPEG and PNG: %.1f ms (target %.0f ms)\n", std::max(jpegMs, pngMs),
                kTargetMs);
    return 0;
}
