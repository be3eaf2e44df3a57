#include "Dither.h"

#include "NearestColour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pixora {

namespace {

constexpr int kAlphaThreshold = 128;
constexpr int kErrorScale = 16;   // diffusion weights are sixteenths; errors are kept in those units
constexpr int kBayerSize = 8;

constexpr std::array<std::array<int, kBayerSize>, kBayerSize> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

int clampLevel(int value) { return std::clamp(value, 0, 255); }

bool opaque(QRgb pixel) { return qAlpha(pixel) >= kAlphaThreshold; }

void mapPlain(const QImage& source, QImage& target, NearestColour& nearest, int transparentIndex)
{
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = target.scanLine(y);
        int previous = -1;
        for (int x = 0; x < source.width(); ++x) {
            if (!opaque(in[x])) {
                out[x] = uchar(transparentIndex);
                continue;
            }
            previous = nearest.find(qRed(in[x]), qGreen(in[x]), qBlue(in[x]), previous);
            out[x] = uchar(previous);
        }
    }
}

void mapOrdered(const QImage& source, QImage& target, NearestColour& nearest, int transparentIndex,
                int spreadLevels)
{
    // Thresholds centred on zero, so a flat area of a palette colour stays that colour.
    std::array<std::array<int, kBayerSize>, kBayerSize> offset{};
    for (int i = 0; i < kBayerSize; ++i)
        for (int j = 0; j < kBayerSize; ++j)
            offset[i][j] = int(std::lround(((kBayer[i][j] + 0.5) / (kBayerSize * kBayerSize) - 0.5) * spreadLevels));
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = target.scanLine(y);
        const auto& row = offset[size_t(y % kBayerSize)];
        int previous = -1;
        for (int x = 0; x < source.width(); ++x) {
            if (!opaque(in[x])) {
                out[x] = uchar(transparentIndex);
                continue;
            }
            const int d = row[size_t(x % kBayerSize)];
            previous = nearest.find(clampLevel(qRed(in[x]) + d), clampLevel(qGreen(in[x]) + d),
                                    clampLevel(qBlue(in[x]) + d), previous);
            out[x] = uchar(previous);
        }
    }
}

void mapFloydSteinberg(const QImage& source, QImage& target, NearestColour& nearest, int transparentIndex,
                       const QList<QRgb>& palette)
{
    const int w = source.width();
    // One pixel of padding at each end lets the edge pixels push error outside without a test.
    std::vector<int> current(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = target.scanLine(y);
        std::fill(next.begin(), next.end(), 0);
        const bool leftToRight = y % 2 == 0;
        const int step = leftToRight ? 1 : -1;
        int previous = -1;
        for (int i = 0; i < w; ++i) {
            const int x = leftToRight ? i : w - 1 - i;
            if (!opaque(in[x])) {
                out[x] = uchar(transparentIndex);
                continue;
            }
            int* err = &current[size_t(x + 1) * 3];
            // Rounded to the nearest level; the shift floors, so adding half first rounds negatives correctly too.
            const int level[3] = {clampLevel(qRed(in[x]) + ((err[0] + kErrorScale / 2) >> 4)),
                                  clampLevel(qGreen(in[x]) + ((err[1] + kErrorScale / 2) >> 4)),
                                  clampLevel(qBlue(in[x]) + ((err[2] + kErrorScale / 2) >> 4))};
            const int index = nearest.find(level[0], level[1], level[2], previous);
            previous = index;
            out[x] = uchar(index);
            const QRgb chosen = palette[index];
            const int error[3] = {level[0] - qRed(chosen), level[1] - qGreen(chosen), level[2] - qBlue(chosen)};
            int* ahead = &current[size_t(x + 1 + step) * 3];
            int* belowBehind = &next[size_t(x + 1 - step) * 3];
            int* below = &next[size_t(x + 1) * 3];
            int* belowAhead = &next[size_t(x + 1 + step) * 3];
            for (int c = 0; c < 3; ++c) {
                ahead[c] += error[c] * 7;
                belowBehind[c] += error[c] * 3;
                below[c] += error[c] * 5;
                belowAhead[c] += error[c] * 1;
            }
        }
        std::swap(current, next);
    }
}

} // namespace

QImage ditherToPalette(const QImage& image, const QList<QRgb>& palette, int ditherType, int orderedSpreadLevels)
{
    // 32-bit pixels with or without alpha read alike here (the alpha byte of Format_RGB32 is always 0xFF).
    const bool readable = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage source = readable ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage target(image.size(), QImage::Format_Indexed8);
    if (source.isNull() || target.isNull() || palette.isEmpty())
        return {};
    bool anyTransparent = false;
    if (image.hasAlphaChannel()) {
        for (int y = 0; y < source.height() && !anyTransparent; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            anyTransparent = std::any_of(in, in + source.width(), [](QRgb p) { return !opaque(p); });
        }
    }
    QList<QRgb> table = palette;
    const int transparentIndex = int(table.size());
    if (anyTransparent)
        table.append(qRgba(0, 0, 0, 0));
    if (table.size() > kMaxPaletteColours)
        return {};
    target.setColorTable(table);

    NearestColour nearest(palette);
    switch (ditherType) {
    case kDitherFloydSteinberg:
        mapFloydSteinberg(source, target, nearest, transparentIndex, palette);
        break;
    case kDitherOrdered:
        mapOrdered(source, target, nearest, transparentIndex, orderedSpreadLevels);
        break;
    default:
        mapPlain(source, target, nearest, transparentIndex);
        break;
    }
    return target;
}

} // namespace pixora
