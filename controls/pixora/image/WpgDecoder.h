#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <optional>

namespace pixora {

// What the records declare, read before libwpg allocates anything: the costlier of the
// first version's page and the file's bitmaps, all of them together, at what libwpg and we
// hold for each of their pixels. nullopt when the records break off.
std::optional<DeclaredSize> declaredWpgSize(QByteArrayView data);

// WordPerfect graphics (WPG 1 and 2) through libwpg: vector records and embedded bitmaps
// drawn on the page at 96 dpi; a page holding one bitmap only is that bitmap.
// The caller has checked the declared size against the pixel budget.
DecodeResult decodeWpg(QByteArrayView data);

} // namespace pixora
