#pragma once
#include <QList>
#include <QRgb>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace pixora {

// Finds the palette entry nearest to a colour (squared distance in RGB; on a tie the lowest index wins), exactly
// as a search through the whole palette would, but fast. Colour space is cut into small cells; the first time a
// cell is asked about it keeps only the entries that can be nearest to some colour inside it, sorted by how near
// they can come, so that a search stops as soon as no remaining entry can beat the best. A small cell takes its
// entries from the list of the larger cell around it, which is built the same way from the whole palette.
// Every answer is also remembered per colour, so a colour met again (as in most pictures, and all the more in
// dithered ones) costs two looks into tables. The memory for that is taken from the system only where colours are
// actually met.
class NearestColour {
public:
    // palette: 1 to 256 colours.
    explicit NearestColour(const QList<QRgb>& palette);

    int find(int r, int g, int b) { return find(r, g, b, -1); }
    // hint: a likely answer (such as the previous pixel's) that lets the search stop early; -1 for none.
    int find(int r, int g, int b, int hint)
    {
        const size_t block = blockOf(r, g, b);
        const unsigned bit = bitInBlock(r, g, b);
        if (answers_ && ((known_.get()[block] >> bit) & 1))
            return answers_.get()[(block << kBlockBits) | bit];
        return search(r, g, b, hint, block, bit);
    }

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
        size_t indexOf(int r, int g, int b) const
        {
            const int side = 8 - bits;
            return (size_t(r >> bits) << (2 * side)) | (size_t(g >> bits) << side) | size_t(b >> bits);
        }
        Cell& cellOf(int r, int g, int b) { return cells[indexOf(r, g, b)]; }
    };

    // The remembered answers are kept in blocks of 4×4×4 colours, one bit each in a 64-bit word of the block
    // telling whether the answer is known, so that neighbouring colours share cache lines.
    static constexpr int kBlockBits = 6;
    static size_t blockOf(int r, int g, int b) { return (size_t(r >> 2) << 12) | (size_t(g >> 2) << 6) | size_t(b >> 2); }
    static unsigned bitInBlock(int r, int g, int b) { return unsigned(((r & 3) << 4) | ((g & 3) << 2) | (b & 3)); }
    struct FreeDeleter {
        void operator()(void* memory) const { std::free(memory); }
    };

    int search(int r, int g, int b, int hint, size_t block, unsigned bit);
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
    // Allocated zeroed by the system, so untouched pages cost nothing; without memory for them answers are found
    // afresh every time.
    std::unique_ptr<uint64_t, FreeDeleter> known_;
    std::unique_ptr<uint8_t, FreeDeleter> answers_;
};

} // namespace pixora
