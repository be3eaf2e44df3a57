#pragma once
#include "DecodeResult.h"

#include <QImage>

namespace pixora {

// Every picture the decoders and picture operations make is allocated here, after its size
// has passed the pixel budget (kImageTooLarge otherwise; kImageMemoryError when there is no
// memory). Uninitialised. For a large picture the memory is asked for in huge pages where the
// system has them: most of the cost of a fresh picture of many megapixels is the system
// handing out its memory page by page, which huge pages cut by a factor of hundreds.
DecodeResult allocatePicture(int width, int height, QImage::Format format);

// The same picture, null whatever stopped it.
QImage newPicture(int width, int height, QImage::Format format);

} // namespace pixora
