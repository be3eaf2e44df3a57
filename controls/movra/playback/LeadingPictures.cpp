#include "LeadingPictures.h"

#include <algorithm>

namespace movra {
namespace {

constexpr int kChunkHeaderBytes = 8; // four-character code and size
constexpr int kLookBytes = 256;      // a keyframe's stream headers come before its picture header
constexpr int kMostLeading = 8;      // more B-frames in a row than any encoder writes

enum class PictureType { Unknown, Bidirectional, Other };

// The type of the first MPEG-4 picture (VOP) in a chunk's first bytes: the two bits after its
// start code 00 00 01 B6.
PictureType mpeg4PictureType(const uint8_t* data, int size)
{
    for (int i = 0; i + 4 < size; ++i)
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && data[i + 3] == 0xB6)
            return (data[i + 4] >> 6) == 2 ? PictureType::Bidirectional : PictureType::Other;
    return PictureType::Unknown;
}

// An AVI index entry points at the chunk's header; its data follows.
PictureType pictureTypeOf(const FileInput& input, const AVIndexEntry* entry)
{
    uint8_t bytes[kChunkHeaderBytes + kLookBytes];
    const int got = input.peek(entry->pos, bytes, int(sizeof bytes));
    if (got <= kChunkHeaderBytes)
        return PictureType::Unknown;
    const int size = std::min(got - kChunkHeaderBytes, entry->size);
    return mpeg4PictureType(bytes + kChunkHeaderBytes, size);
}

} // namespace

bool mayHaveLeadingPictures(const AVCodecParameters* video)
{
    return video->codec_id == AV_CODEC_ID_MPEG4 && video->video_delay > 0;
}

bool isBidirectionalPicture(const uint8_t* data, int size)
{
    return mpeg4PictureType(data, std::min(size, kLookBytes)) == PictureType::Bidirectional;
}

int leadingPictures(const FileInput& input, const AVStream* video, int keyEntry)
{
    if (!mayHaveLeadingPictures(video->codecpar) || keyEntry <= 0)
        return 0;
    auto* stream = const_cast<AVStream*>(video);
    const int entries = avformat_index_get_entries_count(stream);
    int leading = 0;
    for (int i = keyEntry + 1; i < entries && leading < kMostLeading; ++i) {
        if (pictureTypeOf(input, avformat_index_get_entry(stream, i)) != PictureType::Bidirectional)
            break;
        ++leading;
    }
    return leading;
}

} // namespace movra
