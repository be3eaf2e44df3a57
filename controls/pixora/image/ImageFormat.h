#pragma once
#include <QByteArrayView>
#include <QString>

namespace pixora {

enum class ImageFormat { Unknown, Bmp, Gif, Jpeg, Pcx, Png, Tga, Tiff, Wmf, Wpg };

// The format the bytes carry, by their magic numbers; Unknown when none matches.
ImageFormat formatFromContent(QByteArrayView data);

// The format a file name's extension names (bmp, dib, rle, gif, jpg, jif, ...).
ImageFormat formatFromExtension(const QString& path);

// Content first; the extension only decides for formats without a reliable magic
// number (TGA, headerless DIB), and only when their own header check accepts the bytes.
ImageFormat detectFormat(QByteArrayView data, const QString& path);

} // namespace pixora
