#include "Dither.h"

#include "LargePicture.h"
#include "NearestColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace pixora {

namespace {

constexpr int kAlphaThreshold = 128;
constexpr int kErrorScale = 16; // diffusion weights are sixteenths; errors are kept in those units
constexpr int kBayerSize = 8;
constexpr int kLeadInRows = 16;   // rows diffused before a band only to carry their error into it
constexpr int kMinBandRows = 256; // smaller pictures are not worth a thread
constexpr int kMaxBands = 8;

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

void mapOrdered(const QImage& source, QImage& target, NearestColour& nearest, int transparentIndex, int spreadLevels)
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

struct Level3 {
    int r, g, b;
};

// The nearest palette entry to a colour, looked up by the colour's top six bits per
// channel: diffusion carries whatever difference is left on to the neighbours, so the last
// two bits need not choose the entry, and a table this small stays in the cache (five bits
// would be faster still but visibly noisier). Cells holding a palette colour are searched
// exactly, so that colour itself never dithers.
class CoarseNearest {
public:
    explicit CoarseNearest(const QList<QRgb>& palette) : nearest_(palette)
    {
        for (QRgb colour : palette)
            table_[keyOf(qRed(colour), qGreen(colour), qBlue(colour))] = kExact;
    }

    int find(int r, int g, int b, int hint)
    {
        uint16_t& entry = table_[keyOf(r, g, b)];
        if (entry == kExact)
            return nearest_.find(r, g, b, hint);
        if (entry == kUnknown)
            entry = uint16_t(nearest_.find((r & kCellMask) | kCellMiddle, (g & kCellMask) | kCellMiddle,
                                           (b & kCellMask) | kCellMiddle));
        return entry;
    }

private:
    static size_t keyOf(int r, int g, int b)
    {
        return (size_t(r >> kDroppedBits) << (2 * kKeptBits)) | (size_t(g >> kDroppedBits) << kKeptBits) |
               size_t(b >> kDroppedBits);
    }
    static constexpr int kKeptBits = 6;
    static constexpr int kDroppedBits = 8 - kKeptBits;
    static constexpr int kCellMask = ~((1 << kDroppedBits) - 1);
    static constexpr int kCellMiddle = 1 << (kDroppedBits - 1);
    static constexpr uint16_t kUnknown = 0xFFFF;
    static constexpr uint16_t kExact = 0xFFFE;
    NearestColour nearest_;
    std::vector<uint16_t> table_ = std::vector<uint16_t>(size_t(1) << (3 * kKeptBits), kUnknown);
};

// One row of Floyd-Steinberg in either direction. Errors are in sixteenths of a level. The row below is written
// once per pixel, when no more error can reach it: each pixel passes 3/16 behind, 5/16 straight down and 1/16
// ahead, so two partial sums are carried along instead of clearing and re-reading that row.
template <int kStep, bool kSeeThrough>
void diffuseRow(const QRgb* in, uchar* out, int width, const Level3* errorIn, Level3* errorOut, CoarseNearest& nearest,
                const Level3* colours, int transparentIndex)
{
    Level3 ahead{0, 0, 0};      // 7/16 of the previous pixel's error, for this pixel
    Level3 downBehind{0, 0, 0}; // what the row below has so far at the previous pixel's column
    Level3 down{0, 0, 0};       // ... and at this pixel's column
    int previous = -1;
    const int first = kStep > 0 ? 0 : width - 1;
    for (int i = 0, x = first; i < width; ++i, x += kStep) {
        const QRgb pixel = in[x];
        Level3 error{0, 0, 0};
        if (kSeeThrough && !opaque(pixel)) {
            out[x] = uchar(transparentIndex);
        } else {
            const Level3& pending = errorIn[x];
            // Rounded to the nearest level; the shift floors, so adding half first rounds negatives correctly too.
            const int r = clampLevel(qRed(pixel) + ((pending.r + ahead.r + kErrorScale / 2) >> 4));
            const int g = clampLevel(qGreen(pixel) + ((pending.g + ahead.g + kErrorScale / 2) >> 4));
            const int b = clampLevel(qBlue(pixel) + ((pending.b + ahead.b + kErrorScale / 2) >> 4));
            const int index = nearest.find(r, g, b, previous);
            previous = index;
            out[x] = uchar(index);
            const Level3& chosen = colours[index];
            error = {r - chosen.r, g - chosen.g, b - chosen.b};
        }
        ahead = {error.r * 7, error.g * 7, error.b * 7};
        if (i > 0)
            errorOut[x - kStep] = {downBehind.r + error.r * 3, downBehind.g + error.g * 3, downBehind.b + error.b * 3};
        downBehind = {down.r + error.r * 5, down.g + error.g * 5, down.b + error.b * 5};
        down = error;
    }
    errorOut[first + (width - 1) * kStep] = downBehind;
}

// Rows from firstRow to endRow. The error a band would have received from the rows above
// it is rebuilt by diffusing a few rows before it first, their output thrown away, so the
// bands join without a visible seam.
template <bool kSeeThrough>
void diffuseBand(const QImage& source, uchar* targetBits, qsizetype targetRowBytes, int firstRow, int endRow,
                 const QList<QRgb>& palette, int transparentIndex)
{
    const int w = source.width();
    CoarseNearest nearest(palette); // its table is its own: one per band
    std::vector<Level3> colours;
    for (QRgb c : palette)
        colours.push_back({qRed(c), qGreen(c), qBlue(c)});
    // A ring of two rows: the errors for this row, and those being gathered for the next.
    std::vector<Level3> current(size_t(w), Level3{0, 0, 0});
    std::vector<Level3> next(size_t(w), Level3{0, 0, 0});
    std::vector<uchar> discarded(static_cast<size_t>(w));
    for (int y = std::max(0, firstRow - kLeadInRows); y < endRow; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = y < firstRow ? discarded.data() : targetBits + qsizetype(y) * targetRowBytes;
        // Serpentine by the row's place in the picture, so that every band runs the same way.
        if (y % 2 == 0)
            diffuseRow<1, kSeeThrough>(in, out, w, current.data(), next.data(), nearest, colours.data(),
                                       transparentIndex);
        else
            diffuseRow<-1, kSeeThrough>(in, out, w, current.data(), next.data(), nearest, colours.data(),
                                        transparentIndex);
        std::swap(current, next);
    }
}

// Floyd-Steinberg in horizontal bands, one per processor core, each on its own thread.
template <bool kSeeThrough>
void mapFloydSteinberg(const QImage& source, QImage& target, int transparentIndex, const QList<QRgb>& palette)
{
    const int h = source.height();
    const int bands = std::clamp(std::min(int(std::thread::hardware_concurrency()), h / kMinBandRows), 1, kMaxBands);
    uchar* bits = target.bits();
    const qsizetype rowBytes = target.bytesPerLine();
    const auto band = [&](int i) {
        diffuseBand<kSeeThrough>(source, bits, rowBytes, h * i / bands, h * (i + 1) / bands, palette, transparentIndex);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i)
        helpers.emplace_back(band, i);
    band(0);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

QImage ditherToPalette(const QImage& image, const QList<QRgb>& palette, int ditherType, int orderedSpreadLevels)
{
    // 32-bit pixels with or without alpha read alike here (the alpha byte of Format_RGB32 is always 0xFF).
    const bool readable = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage source = readable ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage target = newPicture(image.width(), image.height(), QImage::Format_Indexed8);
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

    switch (ditherType) {
    case kDitherFloydSteinberg:
        if (anyTransparent)
            mapFloydSteinberg<true>(source, target, transparentIndex, palette);
        else
            mapFloydSteinberg<false>(source, target, transparentIndex, palette);
        break;
    case kDitherOrdered: {
        NearestColour nearest(palette);
        mapOrdered(source, target, nearest, transparentIndex, orderedSpreadLevels);
        break;
    }
    default: {
        NearestColour nearest(palette);
        mapPlain(source, target, nearest, transparentIndex);
        break;
    }
    }
    return target;
}

} // namespace pixora
