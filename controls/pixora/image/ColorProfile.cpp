/*
 * Brings pictures to sRGB through Qt's QColorSpace, either from raw ICC bytes or from a colour
 * space a reader attached. An invalid space or one already sRGB only tags the picture as sRGB,
 * leaving its pixels unchanged.
 */
#include "ColorProfile.h"

#include <QColorSpace>

namespace pixora {

namespace {

void convertFrom(QImage& image, const QColorSpace& space)
{
    const QColorSpace srgb(QColorSpace::SRgb);
    if (!space.isValid() || space == srgb) {
        image.setColorSpace(srgb);
        return;
    }
    image.setColorSpace(space);
    image.convertToColorSpace(srgb);
}

} // namespace

void convertIccToSrgb(QImage& image, const QByteArray& iccProfile)
{
    if (iccProfile.isEmpty() || image.isNull())
        return;
    convertFrom(image, QColorSpace::fromIccProfile(iccProfile));
}

void convertEmbeddedProfileToSrgb(QImage& image)
{
    if (image.colorSpace().isValid())
        convertFrom(image, image.colorSpace());
}

} // namespace pixora
