#pragma once
#include <QImage>

namespace pixora {

// How a picture is turned before it is shown. The mirrors apply to the picture as stored in the file, then the
// mirrored picture is turned clockwise by a quarter turn per rotation step. So "Flip" always means the file's top
// row ends up at the bottom before turning, whatever the angle, and Flip + Reverse equals a half turn.
struct Orientation {
    bool flip = false;    // upside down
    bool reverse = false; // mirrored left to right
    int rotation = 0;     // 0, 1, 2, 3 = 0, 90, 180, 270 degrees clockwise; any other value turns nothing
};

// Returns the turned picture, or a null image when there is no memory for it. A 32-bit
// picture handed over (std::move) and shared with nothing else is mirrored in place.
QImage orient(QImage image, const Orientation& orientation);

} // namespace pixora
