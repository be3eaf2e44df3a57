// Feeds arbitrary bytes to the WPG decoder (libwpg and our painter): it must never crash,
// hang or over-allocate.
#include "FuzzSupport.h"
#include "ImageDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startGuiForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pixora::decodeImageAs(pixora::ImageFormat::Wpg, fuzzBytes(data, size));
    return 0;
}
