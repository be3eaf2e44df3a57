/*
 * Turns a picture into an 8-bit indexed one in one of three ways, chosen by reduceColours. The
 * adaptive palette and the fixed palette are both handed to ditherToPalette, while the grey ramp
 * is filled in here directly. Greys come from luminanceGrey, which weighs the channels in linear
 * light through two lookup tables built once on first use and shared by every later call. For the
 * adaptive palette the ordered-dither spread is measured from the palette itself; for the fixed
 * one it is the step between its levels. Failures come back as a code in ReducedPicture with a
 * null image.
 */
#include "ColourReduction.h"

#include "AdaptivePalette.h"
#include "Dither.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace pixora {

namespace {

// Linear light is kept as an integer 0..65535; the encoded table below has one entry for each of
// those values.
constexpr int kLinearScale = 65535;
// Weights of the sRGB primaries in sixteen-bit fixed point; they add up to 65536.
constexpr int kRedWeight = 13933, kGreenWeight = 46871, kBlueWeight = 4732;
constexpr int kAlphaThreshold = 128;
// The step between neighbouring levels of the fixed palette, used as its ordered-dither spread so
// a threshold can just reach the next level; integer division drops any remainder.
constexpr int kFixedStepLevels = 255 / (kFixedLevelsPerChannel - 1);

double toLinear(double encoded)
{
    // The sRGB decoding curve: a straight segment near black, a 2.4 power above it.
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double toEncoded(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

struct LuminanceTables {
    std::array<int, 256> linear{};
    std::vector<uint8_t> encoded = std::vector<uint8_t>(kLinearScale + 1);
    LuminanceTables()
    {
        for (int v = 0; v < 256; ++v)
            linear[size_t(v)] = int(std::lround(toLinear(v / 255.0) * kLinearScale));
        // Inverse table indexed by linear value, so a weighted sum maps back to an sRGB level with
        // one lookup instead of a pow call per pixel.
        for (int l = 0; l <= kLinearScale; ++l)
            encoded[size_t(l)] = uint8_t(std::lround(toEncoded(double(l) / kLinearScale) * 255.0));
    }
};

const LuminanceTables& luminanceTables()
{
    // Built on the first call only; a function-local static is initialised once even when several
    // threads arrive together.
    static const LuminanceTables tables;
    return tables;
}

// The typical distance between neighbouring palette colours, per channel: how far an ordered threshold has to
// reach to move a colour between neighbours.
int orderedSpreadFor(const QList<QRgb>& palette)
{
    // With fewer than two colours there is no neighbour to reach, so no spread.
    if (palette.size() < 2)
        return 0;
    std::vector<double> gaps;
    for (qsizetype i = 0; i < palette.size(); ++i) {
        int best = std::numeric_limits<int>::max();
        for (qsizetype j = 0; j < palette.size(); ++j) {
            if (i == j)
                continue;
            const int dr = qRed(palette[i]) - qRed(palette[j]), dg = qGreen(palette[i]) - qGreen(palette[j]),
                      db = qBlue(palette[i]) - qBlue(palette[j]);
            best = std::min(best, dr * dr + dg * dg + db * db);
        }
        gaps.push_back(std::sqrt(double(best)));
    }
    // Upper median of the nearest-neighbour distances. With black and white alone both gaps are
    // sqrt(3·255²) ≈ 441.7, giving 442. A duplicated colour gives a gap of 0 and pulls the median
    // down.
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return int(std::lround(gaps[gaps.size() / 2]));
}

ReducedPicture toGrayscale(const QImage& image)
{
    const bool readable = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage source = readable ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage target(image.size(), QImage::Format_Indexed8);
    if (source.isNull() || target.isNull())
        return {{}, ReducedPicture::kDitherFailed};
    // A see-through pixel needs an entry of its own, so with one present the greys give up their lightest
    // neighbour: 255 greys from black to white plus the transparent entry.
    bool anyTransparent = false;
    // Scanned only when the picture can carry alpha; the scan stops at the first pixel below the
    // threshold.
    if (image.hasAlphaChannel()) {
        for (int y = 0; y < source.height() && !anyTransparent; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            for (int x = 0; x < source.width() && !anyTransparent; ++x)
                anyTransparent = qAlpha(in[x]) < kAlphaThreshold;
        }
    }
    const int greys = anyTransparent ? 255 : 256;
    QList<QRgb> table;
    for (int i = 0; i < greys; ++i) {
        // Evenly spaced from 0 to 255 either way: with 255 greys, entry 254 is white and entry 255
        // is left for the transparent one.
        const int level = int(std::lround(i * 255.0 / (greys - 1)));
        table.append(qRgb(level, level, level));
    }
    if (anyTransparent)
        table.append(qRgba(0, 0, 0, 0));
    target.setColorTable(table);
    std::array<uint8_t, 256> indexOfGrey{};
    for (int level = 0; level < 256; ++level)
        indexOfGrey[size_t(level)] = uint8_t(std::lround(level * (greys - 1) / 255.0));
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = target.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = in[x];
            // Index greys is exactly the transparent entry appended to the table above.
            out[x] = anyTransparent && qAlpha(p) < kAlphaThreshold
                         ? uchar(greys)
                         : indexOfGrey[size_t(luminanceGrey(qRed(p), qGreen(p), qBlue(p)))];
        }
    }
    return {target, ReducedPicture::kNoFailure};
}

ReducedPicture toPalette(const QImage& image, const QList<QRgb>& palette, int ditherType, int orderedSpread)
{
    QImage reduced = ditherToPalette(image, palette, ditherType, orderedSpread);
    if (reduced.isNull())
        return {{}, ReducedPicture::kDitherFailed};
    return {reduced, ReducedPicture::kNoFailure};
}

} // namespace

int luminanceGrey(int red, int green, int blue)
{
    const LuminanceTables& t = luminanceTables();
    // The weights sum to 65536 and linear values reach 65535, so the sum can pass 2^31 and needs
    // 64 bits. Adding 32768 before the shift rounds to nearest. For a grey v the sum is
    // 65536·linear[v], which shifts back to linear[v] exactly.
    const qint64 sum = qint64(kRedWeight) * t.linear[size_t(red)] + qint64(kGreenWeight) * t.linear[size_t(green)] +
                       qint64(kBlueWeight) * t.linear[size_t(blue)];
    return t.encoded[size_t((sum + 32768) >> 16)];
}

ReducedPicture reduceColours(const QImage& picture, int paletteType, int ditherType)
{
    // Pictures of other formats are converted once here rather than by each step.
    const bool readable = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    // Greyscale converts inside toGrayscale, and a kept picture must come back untouched, so only
    // the two palette paths convert here.
    const bool reduced = paletteType == kPaletteOptimized || paletteType == kPaletteFixed;
    const QImage image = readable || !reduced ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    switch (paletteType) {
    case kPaletteOptimized: {
        const QList<QRgb> palette = adaptivePalette(image, kMaxPaletteColours);
        // An empty palette is reported as a palette failure before any dithering is tried.
        if (palette.isEmpty())
            return {{}, ReducedPicture::kPaletteFailed};
        return toPalette(image, palette, ditherType, orderedSpreadFor(palette));
    }
    case kPaletteFixed: return toPalette(image, fixedPalette(), ditherType, kFixedStepLevels);
    case kPaletteGrayscale: return toGrayscale(image);
    // Any other code returns the caller's picture as it came, unconverted, with no failure.
    default: return {image, ReducedPicture::kNoFailure};
    }
}

} // namespace pixora
