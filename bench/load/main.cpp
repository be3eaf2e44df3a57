// Times loading large JPEGs (24 and 100 megapixels) and a large PNG through the image control against the bare
// decoder libraries decoding into the same kind of memory, the first paint after the load, how many
// picture-sized buffers a loaded control keeps, and what the effect generator costs a picture larger than the
// window: its time to the first picture and its peak memory against the same load with effects off.
#include "BareDecoders.h"
#include "Pixora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr QSize kPhoto(6000, 4000);       // 24 megapixels
constexpr QSize kLargePhoto(12500, 8000); // 100 megapixels
constexpr QSize kWindow(1920, 1080);
constexpr int kRounds = 5;

QImage makePhotoLikePicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(30, 80, 160));
    sky.setColorAt(0.5, QColor(220, 200, 150));
    sky.setColorAt(1, QColor(40, 90, 30));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 200, 120));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint((i * 7919) % size.width(), (i * 104729) % size.height()), 40 + i % 200,
                            30 + i % 150);
    }
    return image;
}

qint64 statusBytes(const char* field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}
qint64 residentBytes() { return statusBytes("VmRSS:"); }
qint64 peakResidentBytes() { return statusBytes("VmHWM:"); }

// Starts a new peak: the kernel sets the high-water mark back to what is resident now.
void resetPeakResident()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + now.tv_nsec / 1e6;
}

struct Best {
    double ms = 1e300;          // wall time
    double processorMs = 1e300; // the process's processor time (every thread), which a busy machine does not stretch
};

void timeOnce(const std::function<bool()>& run, Best& best, bool& ok)
{
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorMs();
    ok = run() && ok;
    best.ms = std::min(best.ms, timer.nsecsElapsed() / 1e6);
    best.processorMs = std::min(best.processorMs, processorMs() - processorStart);
}

double compare(const char* what, const QString& path, QImage (*bare)(const QString&), Pixora& control)
{
    // The two take turns, so that other work on the machine disturbs both alike.
    Best bareTime, controlTime, paintTime;
    bool ok = true;
    for (int round = 0; round < kRounds; ++round) {
        timeOnce([&] { return !bare(path).isNull(); }, bareTime, ok);
        timeOnce(
            [&] {
                control.setFileName(QString());
                control.setFileName(path);
                return control.ErrorCode() == 0;
            },
            controlTime, ok);
        timeOnce(
            [&] {
                control.repaint();
                return true;
            },
            paintTime, ok);
    }
    if (!ok) {
        std::printf("%s: a decoder failed\n", what);
        return 0;
    }
    const double ratio = controlTime.ms / bareTime.ms;
    std::printf("%s bare %.1f ms, control %.1f ms, ratio %.3f (processor time %.1f against %.1f ms, %.3f); first paint "
                "%.1f ms; time to first picture %.1f ms\n",
                what, bareTime.ms, controlTime.ms, ratio, controlTime.processorMs, bareTime.processorMs,
                controlTime.processorMs / bareTime.processorMs, paintTime.ms, controlTime.ms + paintTime.ms);
    return ratio;
}

struct Shown {
    double ms = 0;
    double peakBuffers = 0;
};

// Open a picture larger than the window as the viewer does (loaded hidden, shown at its natural size) and
// paint it; with effects on, until the effect has run.
Shown showInWindow(const QString& path, QSize pictureSize, bool effects)
{
    QWidget window;
    window.resize(kWindow);
    auto* control = new Pixora(&window);
    control->setSizeMode(Pixora::kSizeNatural);
    control->setEffectsEnabled(effects);
    control->setMainEffect(1);
    control->setMainGrain(64);
    control->setMainDelay(1);
    window.show();
    QApplication::processEvents();
    control->hide();
    resetPeakResident();
    const qint64 before = residentBytes();
    QElapsedTimer timer;
    timer.start();
    control->setFileName(path);
    control->show();
    control->repaint();
    Shown shown;
    shown.ms = timer.nsecsElapsed() / 1e6;
    while (control->effectRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    shown.peakBuffers = double(peakResidentBytes() - before) / (qint64(pictureSize.width()) * pictureSize.height() * 4);
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("large.jpg");
    const QString largeJpeg = dir.filePath("larger.jpg");
    const QString png = dir.filePath("large.png");
    {
        const QImage picture = makePhotoLikePicture(kPhoto);
        if (!picture.save(jpeg, "JPEG", 90) || !picture.save(png, "PNG", 1) ||
            !makePhotoLikePicture(kLargePhoto).save(largeJpeg, "JPEG", 90)) {
            std::fprintf(stderr, "cannot write the bench pictures\n");
            return 1;
        }
    }

    double worst = 0;
    {
        Pixora control;
        control.setSizeMode(Pixora::kSizeStretch);
        control.resize(1280, 800);
        control.show();
        QApplication::processEvents();
        worst = std::max(worst, compare("JPEG 24 MP", jpeg, decodeJpegBare, control));
        worst = std::max(worst, compare("JPEG 100 MP", largeJpeg, decodeJpegBare, control));
        worst = std::max(worst, compare("PNG 24 MP", png, decodePngBare, control));

        // Resident memory a loaded picture costs, in picture-sized buffers (large buffers are mapped and
        // unmapped whole, so the difference is the control's own keep).
        control.setFileName(QString());
        const qint64 before = residentBytes();
        control.setFileName(jpeg);
        control.repaint();
        const double buffers = double(residentBytes() - before) / (qint64(kPhoto.width()) * kPhoto.height() * 4);
        std::printf("memory kept for a loaded picture: %.2f picture-sized buffers\n", buffers);
    }

    const Shown plain = showInWindow(largeJpeg, kLargePhoto, false);
    const Shown animated = showInWindow(largeJpeg, kLargePhoto, true);
    std::printf("100 MP JPEG in a %dx%d window: picture shown after %.0f ms with effects off, %.0f ms with effects on "
                "(%.2f); peak memory %.2f and %.2f picture-sized buffers\n",
                kWindow.width(), kWindow.height(), plain.ms, animated.ms, animated.ms / plain.ms, plain.peakBuffers,
                animated.peakBuffers);
    std::printf("control/bare load ratio: %.3f\n", worst);
    return 0;
}
