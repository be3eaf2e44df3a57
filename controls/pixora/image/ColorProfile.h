#pragma once
#include <QByteArray>
#include <QImage>

namespace pixora {

// Converts a picture tagged with an embedded ICC profile to sRGB. Untagged pictures and
// profiles Qt cannot use (CMYK, broken) are left as they are: stored samples are shown.
void convertIccToSrgb(QImage& image, const QByteArray& iccProfile);

// Converts a picture whose reader attached a colour space to it to sRGB.
void convertEmbeddedProfileToSrgb(QImage& image);

} // namespace pixora
