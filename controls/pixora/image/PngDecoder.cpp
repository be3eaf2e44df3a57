#include "PngDecoder.h"

#include "ColorProfile.h"
#include "LargePicture.h"
#include "DecodeWatch.h"
#include "PixelBudget.h"

#include <QtEndian>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace pixora {

namespace {

struct MemoryInput {
    QByteArrayView data;
    qsizetype pos = 0;
    const QImage* picture = nullptr; // whose rows are reported as they are read, when they come final and in order
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (qsizetype(count) > in->data.size() - in->pos)
        png_error(png, "truncated");
    std::memcpy(out, in->data.data() + in->pos, count);
    in->pos += qsizetype(count);
}

// libpng calls this after every row (of every pass), so an abandoned load stops there.
void afterRow(png_structp png, png_uint_32 nextRow, int)
{
    if (decodeCancelled())
        png_error(png, "cancelled");
    if (const QImage* picture = static_cast<MemoryInput*>(png_get_io_ptr(png))->picture)
        reportRowsDone(*picture, int(nextRow));
}

void ignoreWarning(png_structp, png_const_charp) {}
void failOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Reads the PNG into image; returns an error code. Kept apart from decodePng so that no
// object with a destructor lives across the setjmp.
int readPng(png_structp png, png_infop info, MemoryInput& input, QImage& image, QByteArray& iccProfile,
            std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return kImageUnreadable;
    png_set_read_fn(png, &input, readFromMemory);
    // Our own budget decides what is too large, not libpng's default of 1e6 pixels a side.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    // Text is never shown: skipped unread, a small file's compressed text cannot make us
    // inflate megabytes.
    static constexpr png_byte kTextChunks[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);

    const int colourType = png_get_color_type(png, info);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_scale_16(png); // rounds 16-bit samples; stripping would drop the low byte
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png); // BGRA bytes are QImage's 32-bit pixels on little-endian machines
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || hasTransparency;
    if (!alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    image = newPicture(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return kImageMemoryError;
    // Interlaced rows are final only after the last pass, and a profile converts them afterwards.
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE && !png_get_valid(png, info, PNG_INFO_iCCP))
        input.picture = &image;
    png_set_read_status_fn(png, afterRow);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.scanLine(int(y));
    png_read_image(png, rows.data());

    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileBytes = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileBytes) && profile)
        iccProfile = QByteArray(reinterpret_cast<const char*>(profile), int(profileBytes));
    return kImageOk;
}

} // namespace

// From the IHDR chunk, which must come first: so a huge claim gets its own error even when
// the data is cut short.
std::optional<DeclaredSize> declaredPngSize(QByteArrayView data)
{
    constexpr qsizetype kSizeOffset = 16; // signature, chunk length, "IHDR"
    if (data.size() < kSizeOffset + 8 || data.sliced(12, 4) != "IHDR")
        return std::nullopt;
    const auto* size = reinterpret_cast<const uchar*>(data.data()) + kSizeOffset;
    return DeclaredSize{qFromBigEndian<uint32_t>(size), qFromBigEndian<uint32_t>(size + 4)};
}

DecodeResult decodePng(QByteArrayView data)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA rows are QImage pixels only on little-endian machines");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failOnError, ignoreWarning);
    if (!png)
        return decodeFailure(kImageMemoryError);
    png_infop info = png_create_info_struct(png);
    MemoryInput input{data};
    QImage image;
    QByteArray iccProfile;
    std::vector<png_bytep> rows;
    const int code = info ? readPng(png, info, input, image, iccProfile, rows) : kImageMemoryError;
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (code != kImageOk)
        return decodeFailure(code);
    convertIccToSrgb(image, iccProfile);
    return {image, kImageOk};
}

} // namespace pixora
