#pragma once
#include "PicturePipeline.h"

namespace pixora {

// loadPicture on a worker thread while the calling thread goes on handling its queued
// events (repaints, timers; user input waits), so a long load or colour reduction does not
// freeze the window. Returns when the picture is loaded, like loadPicture itself.
DecodeResult loadPictureBesideWindow(const QString& path, const LoadSettings& settings);

} // namespace pixora
