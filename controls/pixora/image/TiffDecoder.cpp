#include "TiffDecoder.h"

#include "ColorProfile.h"
#include "PixelBudget.h"

#include <QTransform>

#include <tiffio.h>

#include <cstring>
#include <memory>

namespace pixora {

namespace {

// libtiff reads through these callbacks from the file held in memory.
struct MemoryFile {
    QByteArrayView data;
    toff_t pos = 0;
};

tsize_t readMemory(thandle_t handle, tdata_t buffer, tsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t available = file->pos < toff_t(file->data.size()) ? toff_t(file->data.size()) - file->pos : 0;
    const toff_t count = std::min<toff_t>(toff_t(size), available);
    if (count > 0)
        std::memcpy(buffer, file->data.data() + file->pos, count);
    file->pos += count;
    return tsize_t(count);
}

tsize_t writeMemory(thandle_t, tdata_t, tsize_t) { return 0; }

toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t base = whence == SEEK_CUR ? file->pos : whence == SEEK_END ? toff_t(file->data.size()) : 0;
    file->pos = base + offset;
    return file->pos;
}

int closeMemory(thandle_t) { return 0; }
toff_t sizeMemory(thandle_t handle) { return toff_t(static_cast<MemoryFile*>(handle)->data.size()); }
// Handing libtiff the whole file as a mapping lets it read strips in place, as it does
// with files it maps itself.
int mapMemory(thandle_t handle, tdata_t* base, toff_t* size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<char*>(file->data.data());
    *size = toff_t(file->data.size());
    return 1;
}
void unmapMemory(thandle_t, tdata_t, toff_t) {}

// libtiff's warnings are not printed; its errors are counted and turn the load into a
// failure, so that a damaged strip is never shown as a good picture.
int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }
int countError(TIFF*, void* errorCount, const char*, const char*, va_list)
{
    ++*static_cast<int*>(errorCount);
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// A hostile directory must not make libtiff allocate past our budget either.
constexpr tmsize_t kMaxSingleAllocationBytes = tmsize_t(kPixelBudgetBytes);

// Only an extra sample marked as alpha is alpha; an unspecified one is ignored.
bool hasAlpha(TIFF* tiff)
{
    uint16_t count = 0;
    uint16_t* types = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &types) || count == 0 || !types)
        return false;
    return types[0] == EXTRASAMPLE_ASSOCALPHA || types[0] == EXTRASAMPLE_UNASSALPHA;
}

// libtiff's RGBA words hold red in the low byte; QImage's hold blue there. Qt's own
// in-place red/blue swap is vectorised and spares a conversion into a second picture.
void toDisplayPixels(QImage& image, bool alpha)
{
    image.reinterpretAsFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.rgbSwap();
    if (alpha)
        image = image.convertToFormat(QImage::Format_ARGB32);
}

// Turns a picture stored in the given TIFF orientation so that it shows upright.
QImage upright(const QImage& stored, uint16_t orientation)
{
    switch (orientation) {
    case ORIENTATION_TOPRIGHT: return stored.mirrored(true, false);
    case ORIENTATION_BOTRIGHT: return stored.mirrored(true, true);
    case ORIENTATION_BOTLEFT: return stored.mirrored(false, true);
    case ORIENTATION_LEFTTOP: return stored.transformed(QTransform(0, 1, 1, 0, 0, 0));
    case ORIENTATION_RIGHTTOP: return stored.transformed(QTransform().rotate(90));
    case ORIENTATION_RIGHTBOT: return stored.transformed(QTransform(0, -1, -1, 0, 0, 0));
    case ORIENTATION_LEFTBOT: return stored.transformed(QTransform().rotate(270));
    default: return stored;
    }
}

} // namespace

DecodeResult decodeTiff(QByteArrayView data)
{
    MemoryFile file{data};
    std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                               &TIFFOpenOptionsFree);
    int errorCount = 0;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), countError, &errorCount);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocationBytes);
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("memory", "r", &file, readMemory, writeMemory,
                                                             seekMemory, closeMemory, sizeMemory, mapMemory,
                                                             unmapMemory, options.get()));
    if (!tiff)
        return decodeFailure(kImageUnreadable);

    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (int code = checkPixelBudget(width, height); code != kImageOk)
        return decodeFailure(code);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff.get(), message))
        return decodeFailure(kImageUnreadable);

    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return decodeFailure(kImageMemoryError);
    // The RGBA interface fills whole rows of 32-bit ABGR words, which is RGBA8888 in memory
    // on little-endian machines. A strip refused with nothing worse than warnings (fax
    // lines without EOL codes, for instance) is read again leniently; any error fails.
    // Rows are read as stored (libtiff can flip but not turn) and turned upright afterwards.
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT)
        orientation = ORIENTATION_TOPLEFT;
    auto* raster = reinterpret_cast<uint32_t*>(image.bits());
    bool read = TIFFReadRGBAImageOriented(tiff.get(), width, height, raster, orientation, 1);
    if (!read && errorCount == 0)
        read = TIFFReadRGBAImageOriented(tiff.get(), width, height, raster, orientation, 0);
    if (!read || errorCount > 0)
        return decodeFailure(kImageUnreadable);

    toDisplayPixels(image, hasAlpha(tiff.get()));
    image = upright(image, orientation);
    uint32_t profileSize = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile) && profile)
        convertIccToSrgb(image, QByteArray(static_cast<const char*>(profile), int(profileSize)));
    return {image, kImageOk};
}

} // namespace pixora
