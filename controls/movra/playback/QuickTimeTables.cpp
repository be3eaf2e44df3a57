#include "QuickTimeTables.h"

#include <algorithm>

namespace movra {
namespace {

constexpr uint32_t fourcc(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
           uint32_t(uint8_t(code[3]));
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct Box {
    uint32_t type = 0;
    int64_t body = 0; // where its contents start
    int64_t end = 0;
};

// The box at position within [position, end): sizes 0 (to the end) and 1 (64-bit size) as
// QuickTime defines them; a box running past its parent is cut at the parent's end, as FFmpeg does.
bool readBox(const FileInput& input, int64_t position, int64_t end, Box& box)
{
    uint8_t header[16];
    if (end - position < 8 || input.peek(position, header, 8) < 8)
        return false;
    int64_t size = be32(header);
    int64_t headerBytes = 8;
    if (size == 1) {
        if (end - position < 16 || input.peek(position + 8, header + 8, 8) < 8)
            return false;
        size = int64_t(uint64_t(be32(header + 8)) << 32 | be32(header + 12));
        headerBytes = 16;
    } else if (size == 0) {
        size = end - position;
    }
    if (size < headerBytes)
        return false;
    box.type = be32(header + 4);
    box.body = position + headerBytes;
    box.end = position + std::min(size, end - position);
    return true;
}

// A 32-bit field at offset within a box's contents; 0 when the box is too short.
int64_t field(const FileInput& input, const Box& box, int offset)
{
    uint8_t bytes[4];
    if (box.end - box.body < offset + 4 || input.peek(box.body + offset, bytes, 4) < 4)
        return 0;
    return be32(bytes);
}

// Calls visit for each box laid end to end in [begin, end).
template <typename Visit>
void forEachBox(const FileInput& input, int64_t begin, int64_t end, Visit visit)
{
    Box box;
    for (int64_t position = begin; readBox(input, position, end, box); position = box.end)
        visit(box);
}

// The first box of a type among the children of a box (its body when there is none).
Box child(const FileInput& input, const Box& parent, uint32_t type)
{
    Box found{0, parent.end, parent.end};
    bool seen = false;
    forEachBox(input, parent.body, parent.end, [&](const Box& box) {
        if (!seen && box.type == type) {
            found = box;
            seen = true;
        }
    });
    return found;
}

int64_t trackEntries(const FileInput& input, const Box& track)
{
    const Box media = child(input, track, fourcc("mdia"));
    const Box table = child(input, child(input, media, fourcc("minf")), fourcc("stbl"));
    int64_t samples = 0;
    forEachBox(input, table.body, table.end, [&](const Box& box) {
        // stsz: version and flags, one size for all (0 when listed), count; stz2 likewise.
        if (box.type == fourcc("stsz") || box.type == fourcc("stz2"))
            samples = std::max(samples, field(input, box, 8));
    });
    // Sound with one size for all its samples is indexed by chunks, which the chunk table lists.
    const bool video = field(input, child(input, media, fourcc("hdlr")), 8) == fourcc("vide");
    const Box sizes = child(input, table, fourcc("stsz"));
    if (!video && sizes.type == fourcc("stsz") && field(input, sizes, 4) != 0)
        samples = 0;
    const Box edits = child(input, child(input, track, fourcc("edts")), fourcc("elst"));
    const int64_t editEntries = edits.type == fourcc("elst") ? field(input, edits, 4) : 0;
    return samples * std::max<int64_t>(editEntries, 1);
}

} // namespace

int64_t quickTimeIndexEntries(const FileInput& input)
{
    int64_t entries = 0;
    const auto add = [&](int64_t more) { entries = std::min<int64_t>(entries + more, INT64_MAX / 4); };
    forEachBox(input, 0, input.size(), [&](const Box& top) {
        if (top.type == fourcc("moov")) {
            forEachBox(input, top.body, top.end, [&](const Box& box) {
                if (box.type == fourcc("trak"))
                    add(trackEntries(input, box));
            });
        } else if (top.type == fourcc("moof")) {
            forEachBox(input, top.body, top.end, [&](const Box& fragment) {
                if (fragment.type == fourcc("traf"))
                    forEachBox(input, fragment.body, fragment.end, [&](const Box& run) {
                        if (run.type == fourcc("trun"))
                            add(field(input, run, 4));
                    });
            });
        }
    });
    return entries;
}

} // namespace movra
