#pragma once
#include "PicturePipeline.h"

namespace pixora {

// loadPicture on a worker thread while the calling thread goes on handling its events
// (repaints, timers, user input), so a long load or colour reduction does not freeze the
// window and the user may start another. Returns when the picture is loaded, like
// loadPicture itself; a load started meanwhile returns first.
DecodeResult loadPictureBesideWindow(const QString& path, const LoadSettings& settings);

} // namespace pixora
