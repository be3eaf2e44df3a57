#include "AdaptivePalette.h"

#include "NearestColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace pixora {

namespace {

constexpr int kLevelBits = 6;
constexpr int kLevels = 1 << kLevelBits; // histogram cells per channel
constexpr int kSide = kLevels + 1;       // moments carry a zero plane in front
constexpr int kAlphaThreshold = 128;
constexpr qint64 kMaxSampledPixels = 3'000'000; // larger pictures are read on a regular grid of pixels
constexpr int kRefinementRounds = 6;

constexpr size_t at(int r, int g, int b) { return (size_t(r) * kSide + size_t(g)) * kSide + size_t(b); }

// Per histogram cell: pixel count, sums of each channel and of squared levels; made cumulative in place.
struct Moments {
    std::vector<double> weight, red, green, blue, squares;
    Moments()
        : weight(size_t(kSide) * kSide * kSide), red(weight.size()), green(weight.size()), blue(weight.size()),
          squares(weight.size())
    {
    }
};

// A box of histogram cells: levels r0 < r <= r1 and the same for g and b.
struct Box {
    int r0 = 0, r1 = kLevels, g0 = 0, g1 = kLevels, b0 = 0, b1 = kLevels;
};

enum Axis { kRed, kGreen, kBlue };

double volume(const Box& x, const std::vector<double>& m)
{
    return m[at(x.r1, x.g1, x.b1)] - m[at(x.r1, x.g1, x.b0)] - m[at(x.r1, x.g0, x.b1)] + m[at(x.r1, x.g0, x.b0)] -
           m[at(x.r0, x.g1, x.b1)] + m[at(x.r0, x.g1, x.b0)] + m[at(x.r0, x.g0, x.b1)] - m[at(x.r0, x.g0, x.b0)];
}

// The part of the box's sum that lies at or below `plane` along the axis (the box's own lower face removed).
double below(const Box& x, Axis axis, int plane, const std::vector<double>& m)
{
    switch (axis) {
    case kRed:
        return m[at(plane, x.g1, x.b1)] - m[at(plane, x.g1, x.b0)] - m[at(plane, x.g0, x.b1)] +
               m[at(plane, x.g0, x.b0)] -
               (m[at(x.r0, x.g1, x.b1)] - m[at(x.r0, x.g1, x.b0)] - m[at(x.r0, x.g0, x.b1)] + m[at(x.r0, x.g0, x.b0)]);
    case kGreen:
        return m[at(x.r1, plane, x.b1)] - m[at(x.r1, plane, x.b0)] - m[at(x.r0, plane, x.b1)] +
               m[at(x.r0, plane, x.b0)] -
               (m[at(x.r1, x.g0, x.b1)] - m[at(x.r1, x.g0, x.b0)] - m[at(x.r0, x.g0, x.b1)] + m[at(x.r0, x.g0, x.b0)]);
    case kBlue:
        return m[at(x.r1, x.g1, plane)] - m[at(x.r1, x.g0, plane)] - m[at(x.r0, x.g1, plane)] +
               m[at(x.r0, x.g0, plane)] -
               (m[at(x.r1, x.g1, x.b0)] - m[at(x.r1, x.g0, x.b0)] - m[at(x.r0, x.g1, x.b0)] + m[at(x.r0, x.g0, x.b0)]);
    }
    return 0;
}

// Sum of squared distances of the box's pixels from their mean.
double variance(const Box& x, const Moments& m)
{
    const double w = volume(x, m.weight);
    if (w <= 0)
        return 0;
    const double r = volume(x, m.red), g = volume(x, m.green), b = volume(x, m.blue);
    return volume(x, m.squares) - (r * r + g * g + b * b) / w;
}

struct Cut {
    double gain = 0;
    int plane = -1;
};

// The plane along one axis that splits the box into the two halves whose means explain most of its spread.
Cut bestCut(const Box& x, Axis axis, const Moments& m)
{
    const int first = axis == kRed ? x.r0 : axis == kGreen ? x.g0 : x.b0;
    const int last = axis == kRed ? x.r1 : axis == kGreen ? x.g1 : x.b1;
    const double wholeW = volume(x, m.weight), wholeR = volume(x, m.red), wholeG = volume(x, m.green),
                 wholeB = volume(x, m.blue);
    Cut best;
    for (int plane = first + 1; plane < last; ++plane) {
        const double w = below(x, axis, plane, m.weight);
        if (w <= 0 || w >= wholeW)
            continue;
        const double r = below(x, axis, plane, m.red), g = below(x, axis, plane, m.green),
                     b = below(x, axis, plane, m.blue);
        const double gain =
            (r * r + g * g + b * b) / w +
            ((wholeR - r) * (wholeR - r) + (wholeG - g) * (wholeG - g) + (wholeB - b) * (wholeB - b)) / (wholeW - w);
        if (gain > best.gain) {
            best.gain = gain;
            best.plane = plane;
        }
    }
    return best;
}

bool split(Box& box, Box& other, const Moments& m)
{
    Cut cuts[3] = {bestCut(box, kRed, m), bestCut(box, kGreen, m), bestCut(box, kBlue, m)};
    const int axis =
        int(std::max_element(cuts, cuts + 3, [](const Cut& a, const Cut& b) { return a.gain < b.gain; }) - cuts);
    if (cuts[axis].plane < 0)
        return false;
    other = box;
    switch (Axis(axis)) {
    case kRed: box.r1 = other.r0 = cuts[axis].plane; break;
    case kGreen: box.g1 = other.g0 = cuts[axis].plane; break;
    case kBlue: box.b1 = other.b0 = cuts[axis].plane; break;
    }
    return true;
}

// One histogram cell as a weighted point for the refinement.
struct CellPoint {
    double weight, red, green, blue;
};

QRgb roundedColour(double r, double g, double b)
{
    auto level = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
    return qRgb(level(r), level(g), level(b));
}

// Lloyd's k-means on the cell means: each colour moves to the weighted mean of the cells nearest to it.
void refine(QList<QRgb>& palette, const std::vector<CellPoint>& points)
{
    for (int round = 0; round < kRefinementRounds; ++round) {
        NearestColour nearest(palette);
        std::vector<std::array<double, 4>> sums(size_t(palette.size()), {0, 0, 0, 0});
        for (const CellPoint& p : points) {
            const QRgb mean = roundedColour(p.red / p.weight, p.green / p.weight, p.blue / p.weight);
            auto& sum = sums[size_t(nearest.find(qRed(mean), qGreen(mean), qBlue(mean)))];
            sum[0] += p.weight;
            sum[1] += p.red;
            sum[2] += p.green;
            sum[3] += p.blue;
        }
        bool moved = false;
        for (qsizetype i = 0; i < palette.size(); ++i) {
            const auto& sum = sums[size_t(i)];
            if (sum[0] <= 0)
                continue;
            const QRgb centre = roundedColour(sum[1] / sum[0], sum[2] / sum[0], sum[3] / sum[0]);
            moved = moved || centre != palette[i];
            palette[i] = centre;
        }
        if (!moved)
            break;
    }
}

// The picture's own colours when it has no more than `limit` of them; nothing otherwise.
QList<QRgb> fewColours(const QImage& image, int step, int limit)
{
    std::unordered_set<QRgb> seen;
    for (int y = 0; y < image.height(); y += step) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += step) {
            if (qAlpha(line[x]) < kAlphaThreshold)
                continue;
            seen.insert(line[x] | 0xFF000000u);
            if (int(seen.size()) > limit)
                return {};
        }
    }
    QList<QRgb> colours(seen.begin(), seen.end());
    std::sort(colours.begin(), colours.end());
    return colours;
}

} // namespace

QList<QRgb> adaptivePalette(const QImage& picture, int maxColours)
{
    const bool readable = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const QImage image = readable ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || maxColours < 1)
        return {};
    const qint64 pixels = qint64(image.width()) * image.height();
    const int step = std::max(1, int(std::ceil(std::sqrt(double(pixels) / double(kMaxSampledPixels)))));

    if (QList<QRgb> own = fewColours(image, step, maxColours); !own.isEmpty())
        return own;

    Moments m;
    for (int y = 0; y < image.height(); y += step) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += step) {
            const QRgb p = line[x];
            if (qAlpha(p) < kAlphaThreshold)
                continue;
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            const size_t cell =
                at((r >> (8 - kLevelBits)) + 1, (g >> (8 - kLevelBits)) + 1, (b >> (8 - kLevelBits)) + 1);
            m.weight[cell] += 1;
            m.red[cell] += r;
            m.green[cell] += g;
            m.blue[cell] += b;
            m.squares[cell] += double(r * r + g * g + b * b);
        }
    }
    std::vector<CellPoint> points;
    for (size_t cell = 0; cell < m.weight.size(); ++cell)
        if (m.weight[cell] > 0)
            points.push_back({m.weight[cell], m.red[cell], m.green[cell], m.blue[cell]});
    if (points.empty())
        return {qRgb(0, 0, 0)}; // a wholly see-through picture still needs one colour

    // Cumulative moments: each entry becomes the sum over the box from the origin to it.
    for (std::vector<double>* array : {&m.weight, &m.red, &m.green, &m.blue, &m.squares}) {
        std::vector<double>& a = *array;
        for (int r = 1; r < kSide; ++r) {
            std::array<double, kSide> area{};
            for (int g = 1; g < kSide; ++g) {
                double line = 0;
                for (int b = 1; b < kSide; ++b) {
                    line += a[at(r, g, b)];
                    area[size_t(b)] += line;
                    a[at(r, g, b)] = a[at(r - 1, g, b)] + area[size_t(b)];
                }
            }
        }
    }

    // Keep splitting the box with the largest spread until there are enough or none can be split.
    std::vector<Box> boxes(1);
    std::vector<double> spread(1, variance(boxes[0], m));
    while (int(boxes.size()) < maxColours) {
        const size_t widest = size_t(std::max_element(spread.begin(), spread.end()) - spread.begin());
        if (spread[widest] <= 0)
            break;
        Box other;
        if (!split(boxes[widest], other, m)) {
            spread[widest] = 0;
            continue;
        }
        boxes.push_back(other);
        spread[widest] = variance(boxes[widest], m);
        spread.push_back(variance(other, m));
    }

    QList<QRgb> palette;
    for (const Box& box : boxes) {
        const double w = volume(box, m.weight);
        if (w > 0)
            palette.append(roundedColour(volume(box, m.red) / w, volume(box, m.green) / w, volume(box, m.blue) / w));
    }
    refine(palette, points);
    return palette;
}

} // namespace pixora
