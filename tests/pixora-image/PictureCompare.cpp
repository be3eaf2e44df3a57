/*
 * Measures how far a decoded picture strays from a reference and returns the first failed check as
 * text, or an empty string. comparePictures checks sizes, converts both to ARGB32, may crop each
 * to its drawn part, may shrink both onto white and compare inked areas, then walks the shared
 * pixels for the worst and mean difference.
 */
#include "PictureCompare.h"

#include <QPainter>

#include <cstdlib>

namespace {

// With a reference of 200 and 5 percent slack, 190 to 210 pass, as 10 * 100 <= 200 * 5, and 211
// fails.
bool sizeWithinSlack(int actual, int reference, int slackPercent)
{
    return std::abs(actual - reference) * 100 <= reference * slackPercent || actual == reference;
}

// For loose comparisons: the overall picture on white, small details averaged away.
QImage flattenedAndShrunk(const QImage& image, QSize size)
{
    // Opaque white under the picture turns transparent areas white before the smooth scale
    // averages them.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Pixels visibly darker or more coloured than white.
qint64 inkedPixels(const QImage& flat)
{
    // A pixel is inked when its darkest channel is below 223: grey 240 is not, and qRgb(200, 255,
    // 255) is.
    constexpr int kInkThreshold = 32;
    qint64 count = 0;
    for (int y = 0; y < flat.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x)
            count += 255 - qMin(qMin(qRed(row[x]), qGreen(row[x])), qBlue(row[x])) > kInkThreshold;
    }
    return count;
}

// The smallest rectangle holding every pixel that is not fully transparent.
QImage drawnPart(const QImage& image)
{
    QRect drawn;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) > 0)
                drawn |= QRect(x, y, 1, 1);
    }
    // With no visible pixel the rectangle stays empty and the image comes back uncropped.
    return drawn.isEmpty() ? image : image.copy(drawn);
}

} // namespace

QString comparePictures(const QImage& actualIn, const QImage& referenceIn, const Tolerance& tolerance)
{
    if (!sizeWithinSlack(actualIn.width(), referenceIn.width(), tolerance.sizeSlackPercent) ||
        !sizeWithinSlack(actualIn.height(), referenceIn.height(), tolerance.sizeSlackPercent))
        return QString("size %1x%2, reference %3x%4")
            .arg(actualIn.width())
            .arg(actualIn.height())
            .arg(referenceIn.width())
            .arg(referenceIn.height());
    // ARGB32 lets every scan line below be read as QRgb with straight alpha.
    QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
    QImage reference = referenceIn.convertToFormat(QImage::Format_ARGB32);
    if (tolerance.drawnPartOnly) {
        actual = drawnPart(actual);
        reference = drawnPart(reference);
    }
    if (tolerance.blurFactor > 1) {
        // Both pictures shrink to one size taken from the reference, so their pixels line up: 300
        // x 200 at factor 4 gives 75 x 50, and never less than 1 x 1.
        const QSize small = (reference.size() / tolerance.blurFactor).expandedTo(QSize(1, 1));
        actual = flattenedAndShrunk(actual, small);
        reference = flattenedAndShrunk(reference, small);
        // A loose comparison of a sparse drawing would let an empty picture pass.
        const qint64 inked = inkedPixels(actual);
        const qint64 referenceInked = inkedPixels(reference);
        // A reference with 100 inked pixels accepts 50 to 200.
        if (inked * 2 < referenceInked || inked > referenceInked * 2)
            return QString("inked area %1, reference %2").arg(inked).arg(referenceInked);
    }
    // Sizes may still differ within the slack or after cropping, so only the shared top-left area
    // counts.
    const int width = qMin(actual.width(), reference.width());
    const int height = qMin(actual.height(), reference.height());
    int worst = 0;
    double total = 0;
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            int diff = std::abs(qAlpha(a[x]) - qAlpha(r[x]));
            // A colour shows only as much as its alpha lets it: straight colours under nearly
            // transparent pixels are precise in neither picture (8-bit premultiplied sources).
            const int alpha = qMax(qAlpha(a[x]), qAlpha(r[x]));
            if (qAlpha(r[x]) > 0 && qAlpha(a[x]) > 0) {
                // A difference of 100 at alpha 128 counts as 51, rounded up; where either alpha is
                // zero, only the alpha difference counts.
                const auto seen = [alpha](int difference) { return (difference * alpha + 254) / 255; };
                diff = qMax(diff, seen(std::abs(qRed(a[x]) - qRed(r[x]))));
                diff = qMax(diff, seen(std::abs(qGreen(a[x]) - qGreen(r[x]))));
                diff = qMax(diff, seen(std::abs(qBlue(a[x]) - qBlue(r[x]))));
            }
            worst = qMax(worst, diff);
            total += diff;
        }
    }
    const double mean = width && height ? total / (double(width) * height) : 0;
    if (worst > tolerance.maxChannelDiff || mean > tolerance.maxMeanDiff)
        return QString("max difference %1, mean %2").arg(worst).arg(mean, 0, 'f', 2);
    return {};
}
