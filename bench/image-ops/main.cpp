// Colour reduction and turning/cropping against ImageMagick, run in one go on the same pixels:
// - quality: PSNR of the adaptive palette with Floyd-Steinberg dithering vs `convert -colors 256 -dither
//   FloydSteinberg`, on photographs of the shared test corpus;
// - speed: read, turn a quarter, crop, reduce to 256 colours with dithering and write a 12-megapixel picture,
//   vs ImageMagick doing the same. Both read PPM and write BMP, so that file compression does not hide the work.
#include "ColourReduction.h"
#include "Crop.h"
#include "Orientation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kBigWidthPx = 4000, kBigHeightPx = 3000;   // 12 megapixels
constexpr int kCropXPx = 100, kCropYPx = 200;

const char* const kPhotos[] = {
    "images/jpeg/pillow/flower.jpg",
    "images/jpeg/image-rs/progressive-cat.jpg",
    "images/jpeg/pillow/junk_jpeg_header.jpg",
    "images/jpeg/libjpeg-turbo/testorig.jpg",
    "images/jpeg/pillow/hopper.jpg",
};

double psnr(const QImage& original, const QImage& reduced)
{
    const QImage a = original.convertToFormat(QImage::Format_RGB32);
    const QImage b = reduced.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = qRed(p[x]) - qRed(q[x]), dg = qGreen(p[x]) - qGreen(q[x]), db = qBlue(p[x]) - qBlue(q[x]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

bool runConvert(const QStringList& arguments)
{
    QProcess convert;
    convert.start("convert", arguments);
    return convert.waitForFinished(-1) && convert.exitStatus() == QProcess::NormalExit && convert.exitCode() == 0;
}

int distinctColours(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<bool> seen(1 << 24);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x] & 0xFFFFFF;
            count += !seen[c];
            seen[c] = true;
        }
    }
    return count;
}

// A photograph enlarged to 12 megapixels, with a fine grain so that it keeps a photograph's many colours.
QImage bigPicture(const QImage& photo)
{
    QImage big = photo.scaled(kBigWidthPx, kBigHeightPx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < big.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(big.scanLine(y));
        for (int x = 0; x < big.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29) - 4;
            line[x] = qRgb(std::clamp(qRed(line[x]) + grain, 0, 255), std::clamp(qGreen(line[x]) + grain, 0, 255),
                           std::clamp(qBlue(line[x]) + grain, 0, 255));
        }
    }
    return big;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QDir corpus(LUMORA_TESTDATA_DIR);

    std::printf("%-44s %10s %12s %8s\n", "photograph", "ours dB", "ImageMagick", "colours");
    double oursTotal = 0, theirsTotal = 0;
    int measured = 0;
    for (const char* name : kPhotos) {
        const QImage photo = QImage(corpus.filePath(name)).convertToFormat(QImage::Format_RGB32);
        if (photo.isNull())
            continue;
        // Both start from the same decoded pixels.
        const QString input = work.filePath("photo.ppm"), output = work.filePath("magick.png");
        if (!photo.save(input) || !runConvert({input, "-dither", "FloydSteinberg", "-colors", "256", output}))
            return 1;
        const pixora::ReducedPicture ours =
            pixora::reduceColours(photo, pixora::kPaletteOptimized, pixora::kDitherFloydSteinberg);
        const double oursDb = psnr(photo, ours.image), theirsDb = psnr(photo, QImage(output));
        std::printf("%-44s %10.2f %12.2f %8d\n", name, oursDb, theirsDb, distinctColours(photo));
        oursTotal += oursDb;
        theirsTotal += theirsDb;
        ++measured;
    }
    if (measured == 0)
        return 1;

    const QImage big = bigPicture(QImage(corpus.filePath(kPhotos[2])));
    const QString bigInput = work.filePath("big.ppm");
    if (!big.save(bigInput))
        return 1;
    QElapsedTimer timer;
    timer.start();
    const QString cropGeometry = QString("%1x%2+%3+%4")
                                     .arg(kBigHeightPx - kCropXPx)
                                     .arg(kBigWidthPx - kCropYPx)
                                     .arg(kCropXPx)
                                     .arg(kCropYPx);
    if (!runConvert({bigInput, "-rotate", "90", "-crop", cropGeometry, "+repage", "-dither", "FloydSteinberg",
                     "-colors", "256", work.filePath("magick-big.bmp")}))
        return 1;
    const double theirsMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    QImage picture(bigInput);
    picture = pixora::orient(picture, {false, false, 1});
    picture = pixora::cropFrom(picture, kCropXPx, kCropYPx);
    const pixora::ReducedPicture reduced =
        pixora::reduceColours(picture, pixora::kPaletteOptimized, pixora::kDitherFloydSteinberg);
    if (reduced.image.isNull() || !reduced.image.save(work.filePath("ours-big.bmp")))
        return 1;
    const double oursMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("12-megapixel read, turn, crop, 256 colours with Floyd-Steinberg, write BMP: ours %.0f ms, "
                "ImageMagick %.0f ms\n", oursMs, theirsMs);
    std::printf("mean PSNR ours %.2f dB vs ImageMagick %.2f dB; 12 MP time ours/ImageMagick = %.2f\n",
                oursTotal / measured, theirsTotal / measured, oursMs / theirsMs);
    return 0;
}
