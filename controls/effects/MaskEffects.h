#pragma once
#include <QImage>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

// Effects in which every pixel of the picture turns from the old picture to the new one at one step and
// stays there (wipes, diagonals, blinds, random blocks, sweeps, ...). Each is a rank map: the step at which
// each pixel turns.
namespace effects::mask {

struct RankMap {
    int width = 0;
    int height = 0;
    int steps = 0;
    std::unique_ptr<std::uint16_t[]> rank; // 1..steps per pixel, row by row
    std::vector<std::uint16_t> chunkMin;   // lowest and highest rank of each run of kChunkPx pixels in a row
    std::vector<std::uint16_t> chunkMax;
    std::vector<std::uint16_t> bandMin; // the same over bands of kRegionBandRows rows
    std::vector<std::uint16_t> bandMax;
};

inline constexpr int kRegionBandRows = 16; // rows a changed region is measured in at a time

bool isMaskEffect(int effect);
// The rank map of a mask effect, built once and kept for the next frames of the same run.
std::shared_ptr<const RankMap> rankMap(int effect, QSize size, int grain);
// Frame `step`: the new picture where the rank is at most `step`, the old one elsewhere; written within `area`
// (rounded out to whole chunks of a row).
void compose(QImage& out, const RankMap& map, const QImage& from, const QImage& to, int step, QRect area);
// Where frames `fromStep` and `toStep` may differ: the chunks of rows holding a pixel that turns in between,
// gathered into bands of rows.
QRegion changedRegion(const RankMap& map, int fromStep, int toStep);

} // namespace effects::mask
