#pragma once
#include "DecodeResult.h"

#include <QByteArrayView>

namespace pixora {

// WordPerfect graphics (WPG 1 and 2) through libwpg: vector records and embedded bitmaps
// drawn on the page at 96 dpi; a page holding one bitmap only is that bitmap.
DecodeResult decodeWpg(QByteArrayView data);

} // namespace pixora
