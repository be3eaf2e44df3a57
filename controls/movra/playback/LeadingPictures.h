#pragma once
#include "FileInput.h"

namespace movra {

// How many pictures that follow an AVI keyframe in the file show before it: the B-frames of a
// group left open, which refer to the group before and so cannot be decoded from this keyframe.
// AVI stores no presentation times, so they are told by their picture type, read from the start
// of each chunk. Known for MPEG-4 part 2 (the AVI codec that leaves groups open); 0 for others.
int leadingPictures(const FileInput& input, const AVStream* video, int keyEntry);

// Whether pictures of this stream can lead their keyframe (MPEG-4 part 2 with B-frames).
bool mayHaveLeadingPictures(const AVCodecParameters* video);
// Whether a packet of such a stream holds a B-frame.
bool isBidirectionalPicture(const uint8_t* data, int size);

} // namespace movra
