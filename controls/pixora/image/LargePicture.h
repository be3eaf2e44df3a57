#pragma once
#include <QImage>

namespace pixora {

// A new picture of this size and format, uninitialised. For a large picture the memory is asked for in huge
// pages where the system has them: most of the cost of a fresh picture of many megapixels is the system handing
// out its memory page by page, which huge pages cut by a factor of hundreds. Null when there is no memory.
QImage newPicture(int width, int height, QImage::Format format);

} // namespace pixora
