#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace pixora {

enum class ImageFormat { Bmp, Gif, Jpeg, Pcx, Png, Tga, Tiff, Wmf, Wpg };

// What the control knows of one format.
struct FormatHandler {
    ImageFormat format;
    // Recognises the format by its first bytes. Null for TGA, which has no magic number:
    // its header check is tried after every other format's probe has failed.
    bool (*probe)(QByteArrayView);
    // File-name extensions that name the format, in lower case.
    std::vector<const char*> extensions;
    // The picture size the header declares (for a picture embedded in another format's
    // header, the embedded one's), checked against the pixel budget before decoding.
    std::optional<DeclaredSize> (*declaredSize)(QByteArrayView);
    DecodeResult (*decode)(QByteArrayView);
};

// Every format the control reads, in the order their probes are tried.
const std::vector<FormatHandler>& imageFormats();

const FormatHandler& formatHandler(ImageFormat format);

// Content first; the extension only decides for formats without a reliable magic number
// (TGA, headerless DIB), and only when their own header check accepts the bytes. Null when
// no format matches.
const FormatHandler* detectFormat(QByteArrayView data, const QString& path);

} // namespace pixora
