/*
 * Decodes one file with a bare library. Each function opens the file, reads its size and allocates
 * the destination through pixora::newPicture, so the memory matches the control's. It then decodes
 * straight into that image and drops the image on return, reporting only success or failure.
 * ImageMagick's library must be started by startImageMagick before decodeWithImageMagick is
 * called.
 */
#include "ReferenceDecoders.h"

#include "LargePicture.h"

#include <Magick++.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

bool decodeWithLibjpegTurbo(const QString& path)
{
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // libjpeg-turbo's BGRA output writes four bytes per pixel, the byte order of Format_RGB32 on a
    // little-endian machine, so rows go into the image unchanged.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    QImage image = pixora::newPicture(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    // Reads one scanline per call straight into the image's row, so no buffer sits between the
    // decoder and the image.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return !image.isNull();
}

bool decodeWithLibpng(const QString& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.toLocal8Bit().constData()))
        return false;
    // Set after the header is read, so finish_read converts whatever the file holds to BGRA at the
    // image's own stride.
    png.format = PNG_FORMAT_BGRA;
    QImage image = pixora::newPicture(int(png.width), int(png.height), QImage::Format_ARGB32);
    const bool ok = png_image_finish_read(&png, nullptr, image.bits(), image.bytesPerLine(), nullptr);
    png_image_free(&png);
    return ok;
}

bool decodeWithLibtiff(const QString& path)
{
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tiff)
        return false;
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    QImage image = pixora::newPicture(int(width), int(height), QImage::Format_ARGB32);
    const bool ok =
        !image.isNull() && TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(image.bits()),
                                                     ORIENTATION_TOPLEFT, 1);
    TIFFClose(tiff);
    return ok;
}

void startImageMagick(const char* programPath) { Magick::InitializeMagick(programPath); }

bool decodeWithImageMagick(const QString& path)
{
    try {
        Magick::Image picture;
        picture.read(path.toStdString());
        const int width = int(picture.columns()), height = int(picture.rows());
        QImage image = pixora::newPicture(width, height, QImage::Format_ARGB32);
        if (image.isNull())
            return false;
        // ARGB32 rows are exactly width × 4 bytes, so the packed BGRA export fills the image row
        // for row.
        picture.write(0, 0, size_t(width), size_t(height), "BGRA", Magick::CharPixel, image.bits());
        return true;
    } catch (const Magick::Exception&) {
        return false;
    }
}
