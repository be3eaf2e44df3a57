// libFuzzer target for the video control's opening path: any bytes, read as an AVI or MOV file
// from memory, must give a frame index and pictures, or a clear error; never a crash, and never
// memory or time out of proportion to the file.
#include "OpenVideoCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    openVideoBytes(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
