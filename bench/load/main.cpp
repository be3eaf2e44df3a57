// Times loading a large JPEG and PNG through the image control against the bare decoder libraries, the first
// paint against the decode, and how many picture-sized buffers a loaded control keeps.
#include "BareDecoders.h"
#include "Pixora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidthPx = 6000;
constexpr int kHeightPx = 4000; // 24 megapixels
constexpr int kRounds = 3;

QImage makePhotoLikePicture()
{
    QImage image(kWidthPx, kHeightPx, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, kWidthPx, kHeightPx);
    sky.setColorAt(0, QColor(30, 80, 160));
    sky.setColorAt(0.5, QColor(220, 200, 150));
    sky.setColorAt(1, QColor(40, 90, 30));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 200, 120));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint((i * 7919) % kWidthPx, (i * 104729) % kHeightPx), 40 + i % 200, 30 + i % 150);
    }
    return image;
}

qint64 residentBytes()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return qint64(resident) * 4096;
}

double bestMs(const std::function<bool()>& run)
{
    double best = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

double compare(const char* format, const QString& path, QImage (*bare)(const QString&), Pixora& control)
{
    const double bareMs = bestMs([&] { return !bare(path).isNull(); });
    const double controlMs = bestMs([&] {
        control.setFileName(QString());
        control.setFileName(path);
        return control.ErrorCode() == 0;
    });
    const double paintMs = bestMs([&] {
        control.repaint();
        return true;
    });
    const double ratio = controlMs / bareMs;
    std::printf("%s bare %.1f ms, control %.1f ms, ratio %.3f; first paint %.1f ms\n", format, bareMs, controlMs, ratio,
                paintMs);
    return ratio;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QImage picture = makePhotoLikePicture();
    const QString jpeg = dir.filePath("large.jpg");
    const QString png = dir.filePath("large.png");
    if (!picture.save(jpeg, "JPEG", 90) || !picture.save(png, "PNG", 1)) {
        std::fprintf(stderr, "cannot write the bench pictures\n");
        return 1;
    }

    Pixora control;
    control.setSizeMode(Pixora::kSizeStretch);
    control.resize(1280, 800);
    control.show();
    QApplication::processEvents();
    const double jpegRatio = compare("JPEG", jpeg, decodeJpegBare, control);
    const double pngRatio = compare("PNG", png, decodePngBare, control);

    // Resident memory a loaded picture costs, in picture-sized buffers (large buffers are mapped and unmapped
    // whole, so the difference is the control's own keep).
    control.setFileName(QString());
    const qint64 before = residentBytes();
    control.setFileName(jpeg);
    control.repaint();
    const double buffers = double(residentBytes() - before) / (qint64(kWidthPx) * kHeightPx * 4);
    std::printf("memory kept for a loaded picture: %.2f picture-sized buffers\n", buffers);
    std::printf("control/bare load ratio: %.3f\n", std::max(jpegRatio, pngRatio));
    return 0;
}
