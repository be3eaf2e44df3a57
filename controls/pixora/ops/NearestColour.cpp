#include "NearestColour.h"

#include <algorithm>
#include <limits>

namespace pixora {

namespace {

// The greatest squared distance from a colour to any colour of the cell of 2^bits levels around (r, g, b).
template <typename Entry> int farthestInCell(const Entry& entry, int r, int g, int b, int bits)
{
    const int size = 1 << bits;
    const int lo[3] = {r & ~(size - 1), g & ~(size - 1), b & ~(size - 1)};
    const int p[3] = {entry.r, entry.g, entry.b};
    int farthest = 0;
    for (int c = 0; c < 3; ++c) {
        const int reach = std::max(std::abs(p[c] - lo[c]), std::abs(p[c] - (lo[c] + size - 1)));
        farthest += reach * reach;
    }
    return farthest;
}

} // namespace

NearestColour::Grid::Grid(int cellBits) : bits(cellBits), cells(size_t(1) << (3 * (8 - cellBits))) {}

NearestColour::NearestColour(const QList<QRgb>& palette) : settled_(fine_.cells.size(), kNotSettled)
{
    for (qsizetype i = 0; i < palette.size(); ++i)
        palette_.push_back(
            {uint8_t(qRed(palette[i])), uint8_t(qGreen(palette[i])), uint8_t(qBlue(palette[i])), uint8_t(i), 0});
}

const NearestColour::Candidate* NearestColour::candidatesFor(int r, int g, int b, const Candidate*& end)
{
    Cell& cell = fine_.cellOf(r, g, b);
    if (cell.start < 0) {
        Cell& outer = coarse_.cellOf(r, g, b);
        if (outer.start < 0)
            fill(coarse_, outer, r, g, b, palette_.data(), palette_.data() + palette_.size());
        const Candidate* from = coarse_.candidates.data() + outer.start;
        fill(fine_, cell, r, g, b, from, from + outer.count);
        // One candidate, or one that is nearer to the whole cell than any other can come, answers for all of it.
        const Candidate* first = fine_.candidates.data() + cell.start;
        if (cell.count == 1 || first[1].nearestInCell > farthestInCell(first[0], r, g, b, fine_.bits))
            settled_[fine_.indexOf(r, g, b)] = first[0].index;
    }
    const Candidate* begin = fine_.candidates.data() + cell.start;
    end = begin + cell.count;
    return begin;
}

int NearestColour::search(int r, int g, int b, int hint, size_t slot, uint16_t tag)
{
    const uint16_t settled = settled_[fine_.indexOf(r, g, b)];
    if (settled != kNotSettled) {
        remembered_[slot] = uint16_t((tag << 8) | settled);
        return settled;
    }
    const Candidate* end = nullptr;
    const Candidate* candidate = candidatesFor(r, g, b, end);
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    if (hint >= 0) {
        const Candidate& h = palette_[size_t(hint)];
        const int dr = r - h.r, dg = g - h.g, db = b - h.b;
        best = hint;
        bestDistance = dr * dr + dg * dg + db * db;
    }
    for (; candidate != end && candidate->nearestInCell <= bestDistance; ++candidate) {
        const int dr = r - candidate->r, dg = g - candidate->g, db = b - candidate->b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance || (distance == bestDistance && candidate->index < best)) {
            bestDistance = distance;
            best = candidate->index;
        }
    }
    remembered_[slot] = uint16_t((tag << 8) | best);
    return best;
}

void NearestColour::fill(Grid& grid, Cell& cell, int r, int g, int b, const Candidate* from, const Candidate* to)
{
    const int cellSize = 1 << grid.bits;
    const int lo[3] = {r & ~(cellSize - 1), g & ~(cellSize - 1), b & ~(cellSize - 1)};
    const int hi[3] = {lo[0] + cellSize - 1, lo[1] + cellSize - 1, lo[2] + cellSize - 1};
    std::vector<Candidate>& entries = scratch_;
    entries.clear();
    int bound = std::numeric_limits<int>::max();
    for (const Candidate* entry = from; entry != to; ++entry) {
        const int p[3] = {entry->r, entry->g, entry->b};
        int nearest = 0, farthest = 0;
        for (int c = 0; c < 3; ++c) {
            const int gap = std::max({lo[c] - p[c], p[c] - hi[c], 0});
            const int reach = std::max(std::abs(p[c] - lo[c]), std::abs(p[c] - hi[c]));
            nearest += gap * gap;
            farthest += reach * reach;
        }
        bound = std::min(bound, farthest);
        entries.push_back({entry->r, entry->g, entry->b, entry->index, nearest});
    }
    // Every colour of the cell lies within `bound` of some entry, so an entry that comes no nearer than that to
    // any of the cell's colours can never be the nearest one. (The larger cell's list holds every entry that can
    // be nearest anywhere inside it, so a small cell loses nothing by starting from it.)
    std::erase_if(entries, [bound](const Candidate& c) { return c.nearestInCell > bound; });
    std::stable_sort(entries.begin(), entries.end(), [](const Candidate& x, const Candidate& y) {
        return x.nearestInCell < y.nearestInCell || (x.nearestInCell == y.nearestInCell && x.index < y.index);
    });
    cell.start = int32_t(grid.candidates.size());
    cell.count = int32_t(entries.size());
    grid.candidates.insert(grid.candidates.end(), entries.begin(), entries.end());
}

} // namespace pixora
