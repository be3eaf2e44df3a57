/*
 * Writes large synthetic JPEG and PNG pictures row by row through libjpeg and libpng, so only one
 * RGB row is held in memory whatever the picture's size. Each writer opens the file, fills the row
 * buffer through fillRow for every y and passes it to the library. The library's longjmp error
 * exits become a false return, and the file is closed by its unique_ptr on each path. A true
 * result also needs the final fflush to succeed.
 */
#include "LargePictureFiles.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    // Runs only for a non-null FILE, since unique_ptr skips its deleter on null.
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// RGB row y of the picture.
void fillRow(std::vector<unsigned char>& row, int width, int height, int y)
{
    for (int x = 0; x < width; ++x) {
        unsigned char* pixel = row.data() + size_t(x) * 3;
        // Diagonal bands 64 pixels wide, one in eight of them dark: x + y from 0 to 63, then from
        // 512 to 575, and so on.
        const bool stripe = ((x + y) / 64) % 8 == 0;
        // The 64-bit product keeps x * 255 from overflowing int for widths above about 8.4
        // million; red ramps across the picture and green down it.
        pixel[0] = static_cast<unsigned char>(qint64(x) * 255 / width);
        pixel[1] = static_cast<unsigned char>(qint64(y) * 255 / height);
        pixel[2] = stripe ? 40 : 200;
    }
}

struct JpegErrors {
    // First member, so the pointer libjpeg keeps in cinfo->err can be cast back to the whole
    // struct to reach jump.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnJpegError(j_common_ptr cinfo)
{
    // Replaces libjpeg's exiting error handler: control returns to the setjmp in compressJpeg with
    // the value 1.
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Apart from writeLargeJpeg so that nothing with a destructor lives across the setjmp.
bool compressJpeg(jpeg_compress_struct& cinfo, JpegErrors& errors, FILE* file, int width, int height,
                  std::vector<unsigned char>& row)
{
    // setjmp returns 0 on the way in and 1 when an error jumps back, which is then reported as a
    // write failure.
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < height; ++y) {
        fillRow(row, width, height, y);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

bool compressPng(png_structp png, png_infop info, FILE* file, int width, int height, std::vector<unsigned char>& row)
{
    // libpng keeps its own jump buffer; a library error lands here and returns false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rows differ little from the one above: that filter and run-length coding write them fastest.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    // Level 1 is zlib's fastest setting.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fillRow(row, width, height, y);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

} // namespace

bool writeLargeJpeg(const QString& path, int width, int height)
{
    File file(std::fopen(path.toLocal8Bit().constData(), "wb"));
    if (!file)
        return false;
    // Zero-initialised, so jpeg_destroy_compress below can run whether or not compressJpeg got as
    // far as creating the compressor.
    jpeg_compress_struct cinfo{};
    JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOnJpegError;
    // One RGB row, three bytes per pixel; the size_t product avoids int overflow for wide
    // pictures.
    std::vector<unsigned char> row(size_t(width) * 3);
    const bool written = compressJpeg(cinfo, errors, file.get(), width, height, row);
    jpeg_destroy_compress(&cinfo);
    // The closer drops fclose's result, so a failure to write out buffered bytes is caught here by
    // fflush.
    return written && std::fflush(file.get()) == 0;
}

bool writeLargePng(const QString& path, int width, int height)
{
    File file(std::fopen(path.toLocal8Bit().constData(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row(size_t(width) * 3);
    // With no write or info struct nothing is written and the result is false.
    const bool written = info && compressPng(png, info, file.get(), width, height, row);
    png_destroy_write_struct(&png, &info);
    return written && std::fflush(file.get()) == 0;
}
