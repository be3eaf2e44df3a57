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
    PeriodicNoise grains(size / 2, random);

    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            double mottle = 0, weight = 0, amplitude = 1;
            for (size_t i = 0; i < layers.size(); ++i) {
                const double scale = double(octaves[i]) / size;
                mottle += amplitude * layers[i].at(x * scale, y * scale);
                weight += amplitude;
                amplitude *= 0.55;
            }
            mottle /= weight;
            const double grain = grains.at(x * 0.5, y * 0.5);
            double r = 120 + 70 * mottle, g = 118 + 68 * mottle, b = 116 + 66 * mottle;
            if (grain > 0.82) {          // dark mica
                r *= 0.35; g *= 0.35; b *= 0.38;
            } else if (grain < 0.14) {   // pale pink feldspar
                r = std::min(255.0, r + 70); g = std::min(255.0, g + 45); b = std::min(255.0, b + 40);
            }
            line[x] = qRgb(int(r), int(g), int(b));
        }
    }
    return image;
}
