// Feeds arbitrary bytes to the load entry point, which picks the decoder by content and
// falls back to the extension: the first byte chooses the file name's extension.
#include "FuzzSupport.h"
#include "ImageDecoder.h"

#include <QString>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startImageFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kExtensions[] = {"bmp", "dib", "gif", "jpg", "pcx", "png",
                                              "rle", "tga", "tif", "wmf", "wpg", "jif"};
    if (size == 0)
        return 0;
    const QString name = QString("input.") + kExtensions[data[0] % std::size(kExtensions)];
    pixora::decodeImageData(fuzzBytes(data + 1, size - 1), name);
    return 0;
}
