#include "JpegDecoder.h"

#include "ColorProfile.h"
#include "DecodeWatch.h"
#include "ExifOrientation.h"
#include "LargePicture.h"
#include "PixelBudget.h"
#include "UprightRows.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

#include <jerror.h> // after jpeglib.h, whose configuration decides its message list

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <vector>

namespace pixora {

namespace {

constexpr int kBandRows = kUprightBandRows;
constexpr int kMaxMarkerBytes = 0xFFFF;
// A progressive file is decoded scan by scan, each over the whole picture: a few hundred
// bytes a scan can make a small file cost minutes. Real files have about ten; decoder
// fuzzers stop at 100, as libjpeg-turbo's own scan limit suggests.
constexpr int kMaxScans = 100;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code = kImageUnreadable;
};

[[noreturn]] void fail(j_common_ptr cinfo, int code)
{
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    errors->code = code;
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void failOnError(j_common_ptr cinfo)
{
    // libjpeg asks for backing store when its buffers would pass max_memory_to_use.
    const int message = cinfo->err->msg_code;
    fail(cinfo, message == JERR_NO_BACKING_STORE || message == JERR_OUT_OF_MEMORY ? kImageTooLarge : kImageUnreadable);
}

// libjpeg only warns about data that ends early or does not decode, and fills what is
// missing with grey; for us that is a damaged file. Other warnings and trace messages
// (an unknown JFIF revision, a bad ICC chunk) leave the picture whole.
void failOnDamage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION: fail(cinfo, kImageUnreadable);
    default: return;
    }
}

void printNothing(j_common_ptr) {}

// libjpeg calls this between rows of every scan it reads: an abandoned load stops there, and so does a
// progressive file of more scans than any real one has.
void watchProgress(j_common_ptr cinfo)
{
    if (decodeCancelled())
        fail(cinfo, kImageUnreadable);
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        fail(cinfo, kImageTooLarge);
}

void reportErrorsTo(jpeg_decompress_struct& cinfo, ErrorManager& errors)
{
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = failOnError;
    errors.pub.emit_message = failOnDamage;
    errors.pub.output_message = printNothing;
}

// The orientation of the first Exif segment among the saved markers.
int orientationFromMarkers(j_decompress_ptr cinfo)
{
    for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const QByteArrayView segment(reinterpret_cast<const char*>(marker->data), qsizetype(marker->data_length));
            if (segment.startsWith(QByteArrayView("Exif\0\0", 6)))
                return exifOrientation(segment);
        }
    }
    return 1;
}

// Adobe CMYK, stored inverted as Photoshop writes it: each ink value is already 255 - ink,
// so a colour channel is its value scaled by the black one. Converted in place.
void cmykToRgb(uchar* row, int width)
{
    for (int x = 0; x < width; ++x, row += 4) {
        const int k = row[3];
        const auto scaled = [k](int value) { return (value * k + 127) / 255; };
        *reinterpret_cast<QRgb*>(row) = qRgb(scaled(row[0]), scaled(row[1]), scaled(row[2]));
    }
}

// The picture through the budget's gate, in a function of its own: nothing with a destructor
// may be left on readJpeg's frame when libjpeg jumps out of it.
int allocateInto(QImage& image, QSize size)
{
    DecodeResult picture = allocatePicture(size.width(), size.height(), QImage::Format_RGB32);
    image = std::move(picture.image);
    return picture.errorCode;
}

// Decodes into image. Every object with a destructor belongs to the caller, because
// libjpeg's errors leave through longjmp.
int readJpeg(jpeg_decompress_struct& cinfo, ErrorManager& errors, jpeg_progress_mgr& progress, QByteArrayView data,
             QImage& image, std::vector<uchar>& band, QByteArray& iccProfile)
{
    if (setjmp(errors.jump))
        return errors.code;
    progress.progress_monitor = watchProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, kMaxMarkerBytes);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, kMaxMarkerBytes);
    jpeg_read_header(&cinfo, TRUE);
    const int width = int(cinfo.image_width);
    const int height = int(cinfo.image_height);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    // A progressive file keeps all its coefficients until the last scan: that buffer
    // comes on top of the picture and must fit the budget too.
    cinfo.mem->max_memory_to_use = long(kDecoderWorkingBytes);
    jpeg_start_decompress(&cinfo);

    JOCTET* profile = nullptr;
    unsigned int profileBytes = 0;
    if (jpeg_read_icc_profile(&cinfo, &profile, &profileBytes)) {
        iccProfile = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileBytes));
        std::free(profile);
    }
    const int orientation = orientationFromMarkers(&cinfo);
    const UprightRows upright(width, height, orientation);
    if (int code = allocateInto(image, upright.uprightSize()); code != kImageOk)
        return code;
    // Rows shown as stored go straight into the picture; others through a band.
    const bool direct = !cmyk && orientation == 1;
    // Rows come top first only as stored, and are final only when no profile converts them afterwards.
    const bool rowsInOrder = orientation == 1 && iccProfile.isEmpty();
    const qsizetype rowBytes = qsizetype(width) * 4;
    if (!direct)
        band.resize(size_t(rowBytes) * kBandRows);
    JSAMPROW rows[kBandRows];
    while (cinfo.output_scanline < cinfo.output_height) {
        const int first = int(cinfo.output_scanline);
        const int wanted = std::min(kBandRows, height - first);
        for (int i = 0; i < wanted; ++i)
            rows[i] = direct ? image.scanLine(first + i) : band.data() + rowBytes * i;
        const int count = int(jpeg_read_scanlines(&cinfo, rows, JDIMENSION(wanted)));
        if (cmyk)
            for (int i = 0; i < count; ++i)
                cmykToRgb(rows[i], width);
        if (!direct)
            upright.put(image, first, count, band.data(), rowBytes);
        if (rowsInOrder)
            reportRowsDone(image, first + count);
    }
    jpeg_finish_decompress(&cinfo);
    return kImageOk;
}

// The header alone; kept apart from declaredJpegSize for the same reason as readJpeg.
bool readDeclaredSize(jpeg_decompress_struct& cinfo, ErrorManager& errors, QByteArrayView data, DeclaredSize& size)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    size = {cinfo.image_width, cinfo.image_height};
    return true;
}

// Kept apart from decodeReducedJpeg for the same reason as readJpeg.
bool readReducedJpeg(jpeg_decompress_struct& cinfo, ErrorManager& errors, QByteArrayView data, QSize atLeast,
                     QImage& image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = watchProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, kMaxMarkerBytes);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, kMaxMarkerBytes);
    jpeg_read_header(&cinfo, TRUE);
    const qint64 width = cinfo.image_width;
    const qint64 height = cinfo.image_height;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    JOCTET* profile = nullptr;
    unsigned int profileBytes = 0;
    const bool hasProfile = jpeg_read_icc_profile(&cinfo, &profile, &profileBytes);
    std::free(profile);
    if (cinfo.progressive_mode || cmyk || hasProfile || orientationFromMarkers(&cinfo) != 1 ||
        checkPixelBudget(width, height) != kImageOk)
        return false;
    int denominator = 8;
    while (denominator > 1 && (width / denominator < atLeast.width() || height / denominator < atLeast.height()))
        denominator /= 2;
    if (denominator == 1)
        return false;
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denominator);
    cinfo.out_color_space = JCS_EXT_BGRA;
    cinfo.mem->max_memory_to_use = long(kDecoderWorkingBytes);
    jpeg_start_decompress(&cinfo);
    if (allocateInto(image, QSize(int(cinfo.output_width), int(cinfo.output_height))) != kImageOk)
        return false;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

QImage decodeReducedJpeg(QByteArrayView data, QSize atLeast)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager errors;
    reportErrorsTo(cinfo, errors);
    QImage image;
    bool read = false;
    if (!setjmp(errors.jump)) {
        jpeg_create_decompress(&cinfo);
        read = readReducedJpeg(cinfo, errors, data, atLeast, image);
    }
    jpeg_destroy_decompress(&cinfo);
    return read ? image : QImage();
}

std::optional<DeclaredSize> declaredJpegSize(QByteArrayView data)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager errors;
    reportErrorsTo(cinfo, errors);
    DeclaredSize size;
    bool read = false;
    if (!setjmp(errors.jump)) {
        jpeg_create_decompress(&cinfo);
        read = readDeclaredSize(cinfo, errors, data, size);
    }
    jpeg_destroy_decompress(&cinfo);
    return read ? std::optional(size) : std::nullopt;
}

DecodeResult decodeJpeg(QByteArrayView data)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager errors;
    reportErrorsTo(cinfo, errors);
    jpeg_progress_mgr progress{};
    QImage image;
    std::vector<uchar> band;
    QByteArray iccProfile;
    int code = kImageMemoryError;
    if (!setjmp(errors.jump)) {
        jpeg_create_decompress(&cinfo);
        code = readJpeg(cinfo, errors, progress, data, image, band, iccProfile);
    }
    jpeg_destroy_decompress(&cinfo);
    if (code != kImageOk)
        return decodeFailure(code);
    convertIccToSrgb(image, iccProfile);
    return {image, kImageOk};
}

} // namespace pixora
