#pragma once
#include <QByteArrayView>

namespace pixora {

// Qt's GIF and JPEG readers show what they could decode of a cut-off file as if it were
// whole (libjpeg fills the rest grey). These checks find the cut before decoding.

// True when the JPEG has an end-of-image marker after its first scan.
bool jpegIsComplete(QByteArrayView data);

// True when the GIF's first image is followed by its data's terminating block.
bool gifFirstFrameIsComplete(QByteArrayView data);

} // namespace pixora
