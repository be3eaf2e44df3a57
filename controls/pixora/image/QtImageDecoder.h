#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>

namespace pixora {

// GIF and JPEG through Qt's readers (libjpeg-turbo underneath), with our
// pixel budget in place of Qt's allocation limit and embedded ICC profiles honoured.
DecodeResult decodeWithQt(QByteArrayView data, const char* format);

} // namespace pixora
