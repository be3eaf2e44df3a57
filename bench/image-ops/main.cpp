// Colour reduction and turning/cropping against ImageMagick, run in one go on the same pixels:
// - quality: PSNR of the adaptive palette with Floyd-Steinberg dithering vs `convert -colors 256 -dither
//   FloydSteinberg`, on photographs of the shared test corpus;
// - speed: read, turn a quarter, crop, reduce to 256 colours with dithering and write a 12-megapixel picture,
//   vs ImageMagick doing the same. Both read the same PPM and write an uncompressed 8-bit BMP with a colour
//   table (ImageMagick would run-length encode it unless told not to), so that file compression does not hide
//   the work. ImageMagick's time includes starting the program, so reading the PPM alone is timed on both sides
//   too; both sides may use every processor core (ours dithers in bands on threads), so the processor time of
//   all threads is shown beside the elapsed time.
#include "ColourReduction.h"
#include "Crop.h"
#include "ImageDecoder.h"
#include "Orientation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int kBigWidthPx = 4000, kBigHeightPx = 3000; // 12 megapixels
constexpr int kCropXPx = 100, kCropYPx = 200;
constexpr int kRuns = 2;

const char* const kPhotos[] = {
    "images/jpeg/pillow/flower.jpg",           "images/jpeg/image-rs/progressive-cat.jpg",
    "images/jpeg/pillow/junk_jpeg_header.jpg", "images/jpeg/libjpeg-turbo/testorig.jpg",
    "images/jpeg/pillow/hopper.jpg",
};

// Through the control's own decoder, which keeps libjpeg's remarks about odd files to itself.
QImage photograph(const QString& path)
{
    return pixora::decodeImageFile(path).image.convertToFormat(QImage::Format_RGB32);
}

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

struct Times {
    double wallMs = std::numeric_limits<double>::infinity();
    double cpuMs = std::numeric_limits<double>::infinity();
};

Times best(const Times& a, const Times& b) { return {std::min(a.wallMs, b.wallMs), std::min(a.cpuMs, b.cpuMs)}; }

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// ImageMagick's time from starting the program to its end, and the processor time of all its threads.
std::optional<Times> timedConvert(const QStringList& arguments)
{
    const double cpuBefore = childrenCpuMs();
    QElapsedTimer timer;
    timer.start();
    if (!runConvert(arguments))
        return std::nullopt;
    return Times{double(timer.nsecsElapsed()) / 1e6, childrenCpuMs() - cpuBefore};
}

struct OurRun {
    Times total, read;
};

// The same work through our operations, stage by stage.
std::optional<OurRun> timedOurs(const QString& input, const QString& output)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = processCpuMs();
    QImage picture(input);
    const Times read{double(timer.nsecsElapsed()) / 1e6, processCpuMs() - cpuBefore};
    const qint64 turnStart = timer.nsecsElapsed();
    picture = pixora::orient(std::move(picture), {false, false, 1});
    picture = pixora::cropFrom(picture, kCropXPx, kCropYPx);
    const qint64 reduceStart = timer.nsecsElapsed();
    const pixora::ReducedPicture reduced =
        pixora::reduceColours(picture, pixora::kPaletteOptimized, pixora::kDitherFloydSteinberg);
    const qint64 writeStart = timer.nsecsElapsed();
    if (reduced.image.isNull() || !reduced.image.save(output))
        return std::nullopt;
    const qint64 end = timer.nsecsElapsed();
    std::printf("ours: read %.0f ms, turn and crop %.0f ms, 256 colours %.0f ms, write %.0f ms\n", read.wallMs,
                double(reduceStart - turnStart) / 1e6, double(writeStart - reduceStart) / 1e6,
                double(end - writeStart) / 1e6);
    return OurRun{{double(end) / 1e6, processCpuMs() - cpuBefore}, read};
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
        const QImage photo = photograph(corpus.filePath(name));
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

    const QImage big = bigPicture(photograph(corpus.filePath(kPhotos[2])));
    const QString bigInput = work.filePath("big.ppm");
    if (!big.save(bigInput))
        return 1;
    const QString cropGeometry =
        QString("%1x%2+%3+%4").arg(kBigHeightPx - kCropXPx).arg(kBigWidthPx - kCropYPx).arg(kCropXPx).arg(kCropYPx);
    const QStringList magickWork = {bigInput,
                                    "-rotate",
                                    "90",
                                    "-crop",
                                    cropGeometry,
                                    "+repage",
                                    "-dither",
                                    "FloydSteinberg",
                                    "-colors",
                                    "256",
                                    "-compress",
                                    "None",
                                    work.filePath("magick-big.bmp")};
    // The machine may be busy with other work: each side runs twice, turn about, and keeps its best run.
    Times ours, theirs, oursRead, theirsRead;
    for (int run = 0; run < kRuns; ++run) {
        const auto magick = timedConvert(magickWork);
        const auto magickRead = timedConvert({bigInput, "null:"});
        if (!magick || !magickRead)
            return 1;
        theirs = best(theirs, *magick);
        theirsRead = best(theirsRead, *magickRead);
        const auto own = timedOurs(bigInput, work.filePath("ours-big.bmp"));
        if (!own)
            return 1;
        ours = best(ours, own->total);
        oursRead = best(oursRead, own->read);
    }
    // Both write the same kind of BMP; a difference in size would mean different work.
    std::printf("BMP written: ours %lld bytes, ImageMagick %lld bytes\n",
                QFileInfo(work.filePath("ours-big.bmp")).size(), QFileInfo(work.filePath("magick-big.bmp")).size());
    std::printf("reading the 12-megapixel PPM alone: ours %.0f ms, ImageMagick %.0f ms (with starting the program)\n",
                oursRead.wallMs, theirsRead.wallMs);
    std::printf("processor time (all threads): ours %.0f ms, ImageMagick %.0f ms\n", ours.cpuMs, theirs.cpuMs);
    std::printf("12-megapixel read, turn, crop, 256 colours with Floyd-Steinberg, write BMP: ours %.0f ms, "
                "ImageMagick %.0f ms\n",
                ours.wallMs, theirs.wallMs);
    std::printf("mean PSNR ours %.2f dB vs ImageMagick %.2f dB; 12 MP time ours/ImageMagick = %.2f\n",
                oursTotal / measured, theirsTotal / measured, ours.wallMs / theirs.wallMs);
    return 0;
}
