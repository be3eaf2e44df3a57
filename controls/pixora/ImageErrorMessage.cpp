/*
 * Turns a load's error code into the text the viewer shows for it; a code with no case here yields
 * an empty string.
 */
#include "ImageErrorMessage.h"

#include "DecodeResult.h"

namespace pixora {

QString imageErrorMessage(int code)
{
    switch (code) {
    case kImageFileMissing: return QStringLiteral("Cannot find the image file.");
    case kImageUnknownType: return QStringLiteral("The image file type is unknown.");
    case kImageMemoryError: return QStringLiteral("A memory error occured,");
    case kImageDitherFailed: return QStringLiteral("Cannot dither the image.");
    case kImageQuantizeFailed: return QStringLiteral("Cannot quantize the image palette.");
    case kImageUnreadable: return QStringLiteral("Cannot read the image file.");
    case kImageTooLarge: return QStringLiteral("Cannot allocate memory for the image");
    // Every other code lands here, so callers get an empty QString rather than a generic message.
    default: return QString();
    }
}

} // namespace pixora
