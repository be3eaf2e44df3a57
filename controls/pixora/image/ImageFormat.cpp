/*
 * Keeps the table of supported formats and picks one for a file's bytes. detectFormat tries each
 * non-null probe in table order and takes the first match. For bytes with no magic number, it then
 * tries a headerless DIB only when the file name carries a BMP extension, and TGA whatever the
 * name. formatHandler looks a format up in the same table, which is built once on first use.
 */
#include "ImageFormat.h"

#include "BmpDecoder.h"
#include "GifDecoder.h"
#include "JpegDecoder.h"
#include "PcxDecoder.h"
#include "PngDecoder.h"
#include "TgaDecoder.h"
#include "TiffDecoder.h"
#include "WmfDecoder.h"
#include "WpgDecoder.h"

#include <QFileInfo>
#include <algorithm>

namespace pixora {

namespace {

bool startsWith(QByteArrayView data, QByteArrayView magic)
{
    // Data shorter than the magic never matches, so an empty buffer matches no probe.
    return data.size() >= magic.size() && data.first(magic.size()) == magic;
}

bool probePng(QByteArrayView data) { return startsWith(data, "\x89PNG\r\n\x1a\n"); }
bool probeJpeg(QByteArrayView data) { return startsWith(data, "\xff\xd8\xff"); }
bool probeGif(QByteArrayView data) { return startsWith(data, "GIF87a") || startsWith(data, "GIF89a"); }
bool probeWpg(QByteArrayView data) { return startsWith(data, "\xffWPC"); }

bool probeTiff(QByteArrayView data)
{
    // Both byte orders, for classic TIFF and for BigTIFF.
    return startsWith(data, QByteArrayView("II*\0", 4)) || startsWith(data, QByteArrayView("MM\0*", 4)) ||
           startsWith(data, QByteArrayView("II+\0", 4)) || startsWith(data, QByteArrayView("MM\0+", 4));
}

} // namespace

const std::vector<FormatHandler>& imageFormats()
{
    // Exact magic numbers first, then the formats recognised by a header check.
    static const std::vector<FormatHandler> formats{
        {ImageFormat::Png, probePng, {"png"}, declaredPngSize, decodePng},
        {ImageFormat::Jpeg, probeJpeg, {"jpg", "jpeg", "jif"}, declaredJpegSize, decodeJpeg},
        {ImageFormat::Gif, probeGif, {"gif"}, declaredGifSize, decodeGif},
        {ImageFormat::Tiff, probeTiff, {"tif", "tiff"}, declaredTiffSize, decodeTiff},
        {ImageFormat::Wpg, probeWpg, {"wpg"}, declaredWpgSize, decodeWpg},
        {ImageFormat::Bmp, probeBmp, {"bmp", "dib", "rle"}, declaredBmpSize, decodeBmp},
        {ImageFormat::Wmf, probeWmf, {"wmf"}, declaredWmfSize, decodeWmf},
        {ImageFormat::Pcx, probePcx, {"pcx"}, declaredPcxSize, decodePcx},
        {ImageFormat::Tga, nullptr, {"tga"}, declaredTgaSize, decodeTga},
    };
    return formats;
}

const FormatHandler& formatHandler(ImageFormat format)
{
    const auto& formats = imageFormats();
    // All nine ImageFormat values have a row in the table, so the search always ends on a match.
    return *std::find_if(formats.begin(), formats.end(),
                         [format](const FormatHandler& f) { return f.format == format; });
}

const FormatHandler* detectFormat(QByteArrayView data, const QString& path)
{
    // First match wins: the BMP, WMF and PCX header checks run only after every exact magic number
    // has failed, and TGA's null probe is skipped.
    for (const FormatHandler& handler : imageFormats())
        if (handler.probe && handler.probe(data))
            return &handler;
    // TGA and clipboard DIBs have no magic number; their header checks are strict
    // enough to tell them from text or other junk.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const FormatHandler& bmp = formatHandler(ImageFormat::Bmp);
    // Example: "scan.DIB" lowers to "dib", which is listed, so its bytes get the DIB check; the
    // same bytes named "scan.dat" go straight to the TGA check.
    const bool namedBmp = std::any_of(bmp.extensions.begin(), bmp.extensions.end(),
                                      [&suffix](const char* extension) { return suffix == QLatin1String(extension); });
    if (namedBmp && probeHeaderlessDib(data))
        return &bmp;
    if (probeTga(data))
        return &formatHandler(ImageFormat::Tga);
    return nullptr;
}

} // namespace pixora
