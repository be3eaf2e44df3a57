#pragma once
#include <QList>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace pixora {

// Finds the palette entry nearest to a colour (squared distance in RGB; on a tie the lowest index wins), exactly
// as a search through the whole palette would, but fast. Colour space is cut into small cells; the first time a
// cell is asked about it keeps only the entries that can be nearest to some colour inside it, sorted by how near
// they can come, so that a search stops as soon as no remaining entry can beat the best. A small cell takes its
// entries from the list of the larger cell around it, which is built the same way from the whole palette.
class NearestColour {
public:
    // palette: 1 to 256 colours.
    explicit NearestColour(const QList<QRgb>& palette);

    int find(int r, int g, int b) { return find(r, g, b, -1); }
    // hint: a likely answer (such as the previous pixel's) that lets the search stop early; -1 for none.
    int find(int r, int g, int b, int hint);

private:
    struct Candidate {
        uint8_t r, g, b;
        uint8_t index;
        int32_t nearestInCell;   // the least squared distance from this entry to any colour of the cell
    };
    struct Cell {
        int32_t start = -1;   // into the candidate list of its grid; -1 until first used
        int32_t count = 0;
    };
    struct Grid {
        int bits;   // a cell spans 2^bits levels of each channel
        std::vector<Cell> cells;
        std::vector<Candidate> candidates;
        explicit Grid(int cellBits);
        size_t indexOf(int r, int g, int b) const;
        Cell& cellOf(int r, int g, int b) { return cells[indexOf(r, g, b)]; }
    };

    void fill(Grid& grid, Cell& cell, int r, int g, int b, const Candidate* from, const Candidate* to);
    const Candidate* candidatesFor(int r, int g, int b, const Candidate*& end);

    static constexpr uint16_t kNotSettled = 0xFFFF;

    std::vector<Candidate> palette_;
    Grid coarse_{5};
    Grid fine_{3};
    // Per small cell: the one entry that is nearest to all of its colours, where there is such an entry; the
    // answer then costs a single look into this small table.
    std::vector<uint16_t> settled_;
    std::vector<Candidate> scratch_;
};

} // namespace pixora
