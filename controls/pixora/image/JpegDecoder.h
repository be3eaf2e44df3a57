#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <QImage>
#include <optional>

namespace pixora {

// The picture size the header declares; nullopt when the header cannot be read.
std::optional<DeclaredSize> declaredJpegSize(QByteArrayView data);

// JPEG through libjpeg-turbo: upright as the Exif orientation says, ICC profile honoured,
// CMYK and grey shown as RGB. A file that libjpeg finds cut short or corrupt is refused
// rather than shown half grey, and the decoder's own memory counts against the budget.
// The caller has checked the declared size against the pixel budget.
DecodeResult decodeJpeg(QByteArrayView data);

// A quick look at a large JPEG before its full decode: the picture reduced by libjpeg-turbo's scaled
// decoding (1/2 to 1/8, the most that keeps it at least atLeast), for a few hundredths of the work. Null for
// files that cannot be shown so (progressive, CMYK, turned by Exif, with a colour profile, over the budget,
// or not small enough to be worth it): the full decode alone shows those.
QImage decodeReducedJpeg(QByteArrayView data, QSize atLeast);

} // namespace pixora
