#pragma once
#include <QImage>

namespace pixora {

// Error codes the image control reports after a load.
enum ImageError : int {
    kImageOk = 0,
    kImageFileMissing = -1,
    kImageUnknownType = -2,
    kImageMemoryError = -3,
    kImageDitherFailed = -4,
    kImageQuantizeFailed = -5,
    kImageUnreadable = -6,
    kImageTooLarge = -7,
};

struct DecodeResult {
    QImage image; // upright, in display colours; null unless errorCode == kImageOk
    int errorCode = kImageOk;
};

inline DecodeResult decodeFailure(int errorCode) { return {{}, errorCode}; }

} // namespace pixora
