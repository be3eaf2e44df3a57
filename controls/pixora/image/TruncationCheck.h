#pragma once
#include <QByteArrayView>

namespace pixora {

// Qt's GIF reader shows what it could decode of a cut-off file as if it were whole.
// This check finds the cut before decoding.

// True when the GIF's first image is followed by its data's terminating block.
bool gifFirstFrameIsComplete(QByteArrayView data);

} // namespace pixora
