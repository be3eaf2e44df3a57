/*
 * Decodes a JPEG or PNG file straight through libjpeg and libpng into a 32-bit QImage allocated by
 * pixora::newPicture, with no conversion pass afterwards. Either function returns a null image
 * when the file cannot be opened, and the PNG one also does so when reading fails.
 */
#include "BareDecoders.h"

#include "LargePicture.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

QImage decodeJpegBare(const QString& path)
{
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!file)
        return {};
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // BGRX output writes each decoded row as B, G, R, pad bytes, which is how a Format_RGB32 scan
    // line lies in memory on little-endian machines, so rows go straight into the image.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    QImage image = pixora::newPicture(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return image;
}

QImage decodePngBare(const QString& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.toLocal8Bit().constData()))
        return {};
    png.format = PNG_FORMAT_BGRA;
    QImage image = pixora::newPicture(int(png.width), int(png.height), QImage::Format_ARGB32);
    // The stride passed is the image's own bytesPerLine, so libpng honours any row padding the
    // allocation has.
    if (!png_image_finish_read(&png, nullptr, image.bits(), image.bytesPerLine(), nullptr)) {
        png_image_free(&png);
        return {};
    }
    return image;
}
