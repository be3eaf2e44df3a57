/*
 * Builds a square granite texture from value noise. PeriodicNoise fills a period-by-period lattice
 * from the shared generator and blends neighbouring lattice values smoothly, wrapping indices so
 * its pattern repeats every period units. drawGranite averages five such layers, each sampled so
 * the image width spans exactly one period, which makes the mottled ground tile. Two finer
 * lattices then choose dark, pink or pale flecks per pixel. Every lattice draws from one seeded
 * generator in a fixed order, so a seed gives the same picture each time.
 */
#include "Granite.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Value noise on a periodic lattice, so the texture tiles without seams.
class PeriodicNoise {
public:
    PeriodicNoise(int period, QRandomGenerator& random) : period_(period), values_(size_t(period) * period)
    {
        for (double& v : values_)
            v = random.generateDouble();
    }

    double at(double x, double y) const
    {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        // The smoothstep weight 3t² − 2t³ has zero slope at 0 and 1, so no crease shows along
        // lattice lines; t = 0.5 stays 0.5.
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        const double top = lerp(value(x0, y0), value(x0 + 1, y0), fx);
        const double bottom = lerp(value(x0, y0 + 1), value(x0 + 1, y0 + 1), fx);
        return lerp(top, bottom, fy);
    }

private:
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    static double lerp(double a, double b, double t) { return a + (b - a) * t; }
    double value(int x, int y) const
    {
        // Wraps negative and out-of-range indices into 0..period−1: with period 4, x = −1 gives −1
        // % 4 = −1, then (−1 + 4) % 4 = 3.
        const int px = ((x % period_) + period_) % period_, py = ((y % period_) + period_) % period_;
        return values_[size_t(py) * period_ + px];
    }

    int period_;
    std::vector<double> values_;
};

} // namespace

QImage drawGranite(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    const int octaves[] = {4, 8, 16, 32, 64};
    std::vector<PeriodicNoise> layers;
    for (int period : octaves)
        layers.emplace_back(period, random);
    // Crystals a few pixels across: dark mica, pale quartz and pink feldspar over the mottled grey.
    constexpr int kCrystalPx = 3;
    PeriodicNoise mica(size / kCrystalPx, random);
    PeriodicNoise feldspar(size / kCrystalPx, random);

    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            double mottle = 0, weight = 0, amplitude = 1;
            for (size_t i = 0; i < layers.size(); ++i) {
                const double scale = double(octaves[i]) / size;
                mottle += amplitude * layers[i].at(x * scale, y * scale);
                weight += amplitude;
                // Each finer layer counts 0.55 times the last (1, 0.55, 0.3025, ...), and dividing
                // by the summed weights keeps mottle in 0..1.
                amplitude *= 0.55;
            }
            mottle /= weight;
            const double darkness = mica.at(double(x) / kCrystalPx, double(y) / kCrystalPx);
            const double pinkness = feldspar.at(double(x) / kCrystalPx, double(y) / kCrystalPx);
            double r = 112 + 80 * mottle, g = 110 + 78 * mottle, b = 110 + 76 * mottle;
            // Mica is tested first, so a dark fleck wins over feldspar; t ramps from 0 at darkness
            // 0.78 to 1 at 0.905.
            if (darkness > 0.78) {
                const double t = std::min(1.0, (darkness - 0.78) * 8);
                r *= 1 - 0.7 * t;
                g *= 1 - 0.7 * t;
                b *= 1 - 0.66 * t;
            } else if (pinkness > 0.74) {
                const double t = std::min(1.0, (pinkness - 0.74) * 6);
                r += (225 - r) * t;
                g += (170 - g) * t;
                b += (160 - b) * t;
            } else if (pinkness < 0.22) {
                const double t = std::min(1.0, (0.22 - pinkness) * 6);
                r += (215 - r) * t;
                g += (215 - g) * t;
                b += (212 - b) * t;
            }
            line[x] = qRgb(int(r), int(g), int(b));
        }
    }
    return image;
}
