#pragma once
#include <QList>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace pixora {

// Finds the palette entry nearest to a colour (squared distance in RGB; on a tie the lowest index wins), exactly
// as a search through the whole palette would, but fast: colour space is cut into cells of 8×8×8 values and each
// cell, the first time it is asked about, keeps only the entries that can be nearest to some colour inside it.
class NearestColour {
public:
    // palette: 1 to 256 colours.
    explicit NearestColour(const QList<QRgb>& palette);

    int find(int r, int g, int b);

private:
    static constexpr int kCellBits = 3;
    static constexpr int kCellsPerChannel = 256 >> kCellBits;

    void fillCell(int cell, int r, int g, int b);

    std::vector<int> red_, green_, blue_;
    std::vector<int32_t> cellStart_;   // into candidates_; -1 until the cell is first used
    std::vector<uint8_t> cellCount_;
    std::vector<uint8_t> candidates_;
};

} // namespace pixora
