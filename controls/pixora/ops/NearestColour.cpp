#include "NearestColour.h"

#include <algorithm>
#include <limits>

namespace pixora {

NearestColour::NearestColour(const QList<QRgb>& palette)
    : cellStart_(size_t(kCellsPerChannel * kCellsPerChannel * kCellsPerChannel), -1),
      cellCount_(cellStart_.size(), 0)
{
    for (QRgb colour : palette) {
        red_.push_back(qRed(colour));
        green_.push_back(qGreen(colour));
        blue_.push_back(qBlue(colour));
    }
}

int NearestColour::find(int r, int g, int b)
{
    const int cell = ((r >> kCellBits) * kCellsPerChannel + (g >> kCellBits)) * kCellsPerChannel + (b >> kCellBits);
    if (cellStart_[size_t(cell)] < 0)
        fillCell(cell, r, g, b);
    const uint8_t* candidate = candidates_.data() + cellStart_[size_t(cell)];
    const int count = cellCount_[size_t(cell)] + 1;
    int best = candidate[0];
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < count; ++i) {
        const int index = candidate[i];
        const int dr = r - red_[size_t(index)], dg = g - green_[size_t(index)], db = b - blue_[size_t(index)];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

void NearestColour::fillCell(int cell, int r, int g, int b)
{
    const int cellSize = 1 << kCellBits;
    const int lo[3] = {r & ~(cellSize - 1), g & ~(cellSize - 1), b & ~(cellSize - 1)};
    const int hi[3] = {lo[0] + cellSize - 1, lo[1] + cellSize - 1, lo[2] + cellSize - 1};
    const size_t n = red_.size();
    std::vector<int> nearestInCell(n), farthestInCell(n);
    for (size_t i = 0; i < n; ++i) {
        const int p[3] = {red_[i], green_[i], blue_[i]};
        int nearest = 0, farthest = 0;
        for (int c = 0; c < 3; ++c) {
            const int below = lo[c] - p[c], above = p[c] - hi[c];
            const int gap = std::max({below, above, 0});
            const int reach = std::max(std::abs(p[c] - lo[c]), std::abs(p[c] - hi[c]));
            nearest += gap * gap;
            farthest += reach * reach;
        }
        nearestInCell[i] = nearest;
        farthestInCell[i] = farthest;
    }
    // Any colour in the cell lies within `bound` of some entry, so an entry nearer than that to none of the
    // cell's colours can never be the nearest one.
    const int bound = *std::min_element(farthestInCell.begin(), farthestInCell.end());
    cellStart_[size_t(cell)] = int32_t(candidates_.size());
    for (size_t i = 0; i < n; ++i)
        if (nearestInCell[i] <= bound)
            candidates_.push_back(uint8_t(i));
    cellCount_[size_t(cell)] = uint8_t(candidates_.size() - size_t(cellStart_[size_t(cell)]) - 1);
}

} // namespace pixora
