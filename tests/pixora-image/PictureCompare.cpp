#include "PictureCompare.h"

#include <cstdlib>

QString comparePictures(const QImage& actualIn, const QImage& referenceIn, const Tolerance& tolerance)
{
    const QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
    const QImage reference = referenceIn.convertToFormat(QImage::Format_ARGB32);
    if (std::abs(actual.width() - reference.width()) > tolerance.sizeSlack
        || std::abs(actual.height() - reference.height()) > tolerance.sizeSlack)
        return QString("size %1x%2, reference %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(reference.width()).arg(reference.height());
    const int width = qMin(actual.width(), reference.width());
    const int height = qMin(actual.height(), reference.height());
    int worst = 0;
    double total = 0;
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            int diff = std::abs(qAlpha(a[x]) - qAlpha(r[x]));
            if (qAlpha(r[x]) > 0 && qAlpha(a[x]) > 0) {
                diff = qMax(diff, std::abs(qRed(a[x]) - qRed(r[x])));
                diff = qMax(diff, std::abs(qGreen(a[x]) - qGreen(r[x])));
                diff = qMax(diff, std::abs(qBlue(a[x]) - qBlue(r[x])));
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
