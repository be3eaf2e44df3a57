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
// Recent answers are also remembered per colour, so a colour met again nearby (as in most pictures, and all the
// more in dithered ones) costs one look into a small table.
class NearestColour {
public:
    // palette: 1 to 256 colours.
    explicit NearestColour(const QList<QRgb>& palette);

    int find(int r, int g, int b) { return find(r, g, b, -1); }
    // hint: a likely answer (such as the previous pixel's) that lets the search stop early; -1 for none.
    int find(int r, int g, int b, int hint)
    {
        const size_t slot = slotOf(r, g, b);
        const uint16_t tag = tagOf(r, g, b);
        const uint16_t entry = remembered_[slot];
        if ((entry >> 8) == tag)
            return entry & 0xFF;
        return search(r, g, b, hint, slot, tag);
    }

private:
    struct Candidate {
        uint8_t r, g, b;
        uint8_t index;
        int32_t nearestInCell; // the least squared distance from this entry to any colour of the cell
    };
    struct Cell {
        int32_t start = -1; // into the candidate list of its grid; -1 until first used
        int32_t count = 0;
    };
    struct Grid {
        int bits; // a cell spans 2^bits levels of each channel
        std::vector<Cell> cells;
        std::vector<Candidate> candidates;
        explicit Grid(int cellBits);
        size_t indexOf(int r, int g, int b) const
        {
            const int side = 8 - bits;
            return (size_t(r >> bits) << (2 * side)) | (size_t(g >> bits) << side) | size_t(b >> bits);
        }
        Cell& cellOf(int r, int g, int b) { return cells[indexOf(r, g, b)]; }
    };

    // Remembered answers: one slot per colour of a 64×64×64 tile of colour space (the low bits of each channel), so
    // colours close to each other never push each other out; the slot keeps the rest of the colour as a tag (with
    // its top bit set, so an empty slot matches nothing) and the palette index.
    static size_t slotOf(int r, int g, int b)
    {
        return (size_t(r & 63) << 12) | (size_t(g & 63) << 6) | size_t(b & 63);
    }
    static uint16_t tagOf(int r, int g, int b) { return uint16_t(0x80 | ((r >> 6) << 4) | ((g >> 6) << 2) | (b >> 6)); }
    int search(int r, int g, int b, int hint, size_t slot, uint16_t tag);
    void fill(Grid& grid, Cell& cell, int r, int g, int b, const Candidate* from, const Candidate* to);
    const Candidate* candidatesFor(int r, int g, int b, const Candidate*& end);

    static constexpr uint16_t kNotSettled = 0xFFFF;

    std::vector<Candidate> palette_;
    Grid coarse_{5};
    Grid fine_{3};
    // Per small cell: the one entry that is nearest to all of its colours, where there is such an entry; it spares
    // the search for any colour of the cell.
    std::vector<uint16_t> settled_;
    std::vector<Candidate> scratch_;
    std::vector<uint16_t> remembered_ = std::vector<uint16_t>(size_t(1) << 18);
};

} // namespace pixora
