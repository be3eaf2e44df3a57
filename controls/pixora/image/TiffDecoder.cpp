#include "TiffDecoder.h"

#include "ColorProfile.h"
#include "DecodeWatch.h"
#include "LargePicture.h"
#include "PixelBudget.h"
#include "UprightRows.h"

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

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

// A hostile directory must not make libtiff allocate past what a decoder may hold
// beside the picture either.
constexpr tmsize_t kMaxSingleAllocationBytes = tmsize_t(kDecoderWorkingBytes);
constexpr int kBandRows = kUprightBandRows;

// Only an extra sample marked as alpha is alpha; an unspecified one is ignored.
uint16_t alphaKind(TIFF* tiff)
{
    uint16_t count = 0;
    uint16_t* types = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &types) || count == 0 || !types)
        return EXTRASAMPLE_UNSPECIFIED;
    return types[0];
}

bool hasAlpha(TIFF* tiff)
{
    const uint16_t kind = alphaKind(tiff);
    return kind == EXTRASAMPLE_ASSOCALPHA || kind == EXTRASAMPLE_UNASSALPHA;
}

// The orientation tag, 1 (as stored) when absent or out of range.
int orientationOf(TIFF* tiff)
{
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    return orientation >= ORIENTATION_TOPLEFT && orientation <= ORIENTATION_LEFTBOT ? orientation : ORIENTATION_TOPLEFT;
}

// libtiff's RGBA words hold red in the low byte and premultiplied colour; QImage's hold
// blue there and straight colour. Converted in place.
void toDisplayPixels(uint32_t* pixels, qsizetype count, bool alpha)
{
    for (uint32_t* pixel = pixels; pixel != pixels + count; ++pixel) {
        const uint32_t abgr = *pixel;
        const QRgb argb = (abgr & 0xFF00FF00u) | ((abgr & 0xFFu) << 16) | ((abgr >> 16) & 0xFFu);
        *pixel = !alpha ? argb | 0xFF000000u : qAlpha(argb) == 255 ? argb : qUnpremultiply(argb);
    }
}

struct Rgba16Layout {
    int colours = 0; // 1 grey or 3 RGB samples
    int samples = 0; // per pixel, extra samples included
    uint16_t alpha = EXTRASAMPLE_UNSPECIFIED;
    bool zeroIsWhite = false;
};

// 16-bit samples in strips, grey or RGB with at most one extra sample: read here so that
// they are rounded to 8 bits and unpremultiplied before rounding (libtiff's RGBA interface
// keeps the high byte of grey and premultiplies in 8 bits).
std::optional<Rgba16Layout> sixteenBitLayout(TIFF* tiff)
{
    uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return std::nullopt;
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const int colours = grey ? 1 : photometric == PHOTOMETRIC_RGB ? 3 : 0;
    if (bits != 16 || colours == 0 || planar != PLANARCONFIG_CONTIG || format != SAMPLEFORMAT_UINT ||
        TIFFIsTiled(tiff) || samples < colours || samples > colours + 1)
        return std::nullopt;
    return Rgba16Layout{colours, samples, samples > colours ? alphaKind(tiff) : uint16_t(EXTRASAMPLE_UNSPECIFIED),
                        photometric == PHOTOMETRIC_MINISWHITE};
}

uint8_t roundTo8(uint32_t value) { return uint8_t((value * 255 + 32767) / 65535); }

void sixteenBitRowToPixels(const uint16_t* in, const Rgba16Layout& layout, int width, QRgb* out)
{
    for (int x = 0; x < width; ++x, in += layout.samples) {
        const uint32_t first = layout.zeroIsWhite ? 65535u - in[0] : in[0];
        uint32_t red = first;
        uint32_t green = layout.colours == 3 ? in[1] : first;
        uint32_t blue = layout.colours == 3 ? in[2] : first;
        uint32_t alpha = 65535;
        if (layout.alpha == EXTRASAMPLE_ASSOCALPHA || layout.alpha == EXTRASAMPLE_UNASSALPHA)
            alpha = in[layout.colours];
        if (layout.alpha == EXTRASAMPLE_ASSOCALPHA) {
            const auto unpremultiply = [alpha](uint32_t c) {
                return alpha == 0 ? 0u : std::min<uint32_t>(65535, (c * 65535 + alpha / 2) / alpha);
            };
            red = unpremultiply(red);
            green = unpremultiply(green);
            blue = unpremultiply(blue);
        }
        out[x] = qRgba(roundTo8(red), roundTo8(green), roundTo8(blue), roundTo8(alpha));
    }
}

// Reads the picture row by row; storedWidth x storedHeight as the file stores it.
int readSixteenBit(TIFF* tiff, const Rgba16Layout& layout, int storedWidth, int storedHeight,
                   const UprightRows& upright, QImage& picture)
{
    std::vector<uint16_t> scanline(size_t(TIFFScanlineSize(tiff) + 1) / 2);
    if (scanline.size() < size_t(storedWidth) * size_t(layout.samples))
        return kImageUnreadable;
    std::vector<QRgb> band(size_t(storedWidth) * kBandRows);
    for (int first = 0; first < storedHeight; first += kBandRows) {
        if (decodeCancelled())
            return kImageUnreadable;
        const int count = std::min(kBandRows, storedHeight - first);
        for (int i = 0; i < count; ++i) {
            if (TIFFReadScanline(tiff, scanline.data(), uint32_t(first + i)) < 0)
                return kImageUnreadable;
            sixteenBitRowToPixels(scanline.data(), layout, storedWidth, band.data() + size_t(storedWidth) * i);
        }
        upright.put(picture, first, count, reinterpret_cast<const uchar*>(band.data()), qsizetype(storedWidth) * 4);
    }
    return kImageOk;
}

// Whole strips or rows of tiles, at least kBandRows: the interface decodes a strip from its
// start for every read, so a band never ends inside one.
int rowsPerRead(TIFF* tiff)
{
    uint32_t rows = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    const qint64 unit = std::max<qint64>(rows, 1);
    return int(std::min<qint64>((kBandRows + unit - 1) / unit * unit, INT_MAX));
}

// Turning reads bands of whole strips (rowsPerRead) into a band of our own, beside the strip
// or row of tiles libtiff decodes them from: with the picture, they must fit the budget.
bool turningFits(TIFF* tiff, int storedWidth, int storedHeight)
{
    const qint64 bandRows = std::min(rowsPerRead(tiff), storedHeight);
    const qint64 bandBytes = bandRows * storedWidth * kBytesPerPixel;
    const qint64 stripBytes = bandRows * std::max<qint64>(TIFFScanlineSize64(tiff), 0);
    return fitsBesidePicture(qint64(storedWidth) * storedHeight * kBytesPerPixel, bandBytes + stripBytes);
}

// Everything else through libtiff's RGBA interface. Pictures shown as stored or mirrored
// are read straight into place (libtiff flips but cannot turn); turned ones band by band
// through UprightRows, so that no second full-size copy is needed. stopOnError 0 reads
// leniently past damage libtiff only warns about.
int readThroughRgba(TIFF* tiff, int storedWidth, int storedHeight, int orientation, bool alpha, int stopOnError,
                    std::vector<uint32_t>& band, QImage& picture)
{
    char message[1024] = {};
    TIFFRGBAImage reader;
    if (!TIFFRGBAImageBegin(&reader, tiff, stopOnError, message))
        return kImageUnreadable;
    bool read = true;
    if (orientation == ORIENTATION_TOPLEFT) {
        // Band by band straight into place, so that an abandoned load stops between bands and the
        // top rows can be shown before the rest.
        reader.req_orientation = ORIENTATION_TOPLEFT;
        // A colour profile converts the rows afterwards: until then they are not worth showing.
        uint32_t profileSize = 0;
        void* profile = nullptr;
        const bool rowsFinal = !TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileSize, &profile);
        const int bandRows = std::min(rowsPerRead(tiff), storedHeight);
        for (int first = 0; read && first < storedHeight; first += bandRows) {
            const int count = std::min(bandRows, storedHeight - first);
            auto* rows = reinterpret_cast<uint32_t*>(picture.scanLine(first));
            reader.row_offset = first;
            reader.col_offset = 0;
            read = !decodeCancelled() && TIFFRGBAImageGet(&reader, rows, uint32_t(storedWidth), uint32_t(count));
            if (read) {
                toDisplayPixels(rows, qsizetype(storedWidth) * count, alpha);
                if (rowsFinal)
                    reportRowsDone(picture, first + count);
            }
        }
    } else if (orientation <= ORIENTATION_BOTLEFT) {
        // The interface fills whole rows of 32-bit ABGR words, which is RGBA8888 in memory on
        // little-endian machines, bottom row first unless asked for the top-left corner.
        reader.req_orientation = ORIENTATION_TOPLEFT;
        read = TIFFRGBAImageGet(&reader, reinterpret_cast<uint32_t*>(picture.bits()), uint32_t(storedWidth),
                                uint32_t(storedHeight));
        if (read)
            toDisplayPixels(reinterpret_cast<uint32_t*>(picture.bits()), qsizetype(storedWidth) * storedHeight, alpha);
    } else {
        reader.req_orientation = uint16_t(orientation); // rows as stored; UprightRows turns them
        const int bandRows = std::min(rowsPerRead(tiff), storedHeight);
        band.resize(size_t(bandRows) * size_t(storedWidth));
        const UprightRows upright(storedWidth, storedHeight, orientation);
        for (int first = 0; read && first < storedHeight; first += bandRows) {
            const int count = std::min(bandRows, storedHeight - first);
            reader.row_offset = first;
            reader.col_offset = 0;
            read = !decodeCancelled() && TIFFRGBAImageGet(&reader, band.data(), uint32_t(storedWidth), uint32_t(count));
            if (!read)
                break;
            toDisplayPixels(band.data(), qsizetype(storedWidth) * count, alpha);
            upright.put(picture, first, count, reinterpret_cast<const uchar*>(band.data()), qsizetype(storedWidth) * 4);
        }
    }
    TIFFRGBAImageEnd(&reader);
    return read ? kImageOk : kImageUnreadable;
}

// A TIFF file in memory opened through libtiff, counting the errors libtiff reports.
class OpenTiff {
public:
    explicit OpenTiff(QByteArrayView data) : file_{data}
    {
        std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                 &TIFFOpenOptionsFree);
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), countError, &errorCount_);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocationBytes);
        tiff_.reset(TIFFClientOpenExt("memory", "r", &file_, readMemory, writeMemory, seekMemory, closeMemory,
                                      sizeMemory, mapMemory, unmapMemory, options.get()));
    }
    Q_DISABLE_COPY_MOVE(OpenTiff)

    TIFF* get() const { return tiff_.get(); }
    int errorCount() const { return errorCount_; }
    DeclaredSize size() const
    {
        uint32_t width = 0;
        uint32_t height = 0;
        TIFFGetField(get(), TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(get(), TIFFTAG_IMAGELENGTH, &height);
        return {width, height};
    }

private:
    MemoryFile file_;
    int errorCount_ = 0;
    std::unique_ptr<TIFF, TiffCloser> tiff_;
};

} // namespace

std::optional<DeclaredSize> declaredTiffSize(QByteArrayView data)
{
    OpenTiff tiff(data); // not const: libtiff counts its errors into it
    if (!tiff.get())
        return std::nullopt;
    return tiff.size();
}

DecodeResult decodeTiff(QByteArrayView data)
{
    OpenTiff tiff(data); // not const: libtiff counts its errors into it
    if (!tiff.get())
        return decodeFailure(kImageUnreadable);
    const DeclaredSize size = tiff.size();
    const auto width = uint32_t(size.width);
    const auto height = uint32_t(size.height);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff.get(), message))
        return decodeFailure(kImageUnreadable);

    const int orientation = orientationOf(tiff.get());
    const UprightRows upright(int(width), int(height), orientation);
    const std::optional<Rgba16Layout> sixteenBit = sixteenBitLayout(tiff.get());
    const bool alpha = hasAlpha(tiff.get());
    if (!sixteenBit && orientation > ORIENTATION_BOTLEFT && !turningFits(tiff.get(), int(width), int(height)))
        return decodeFailure(kImageTooLarge);
    DecodeResult picture = allocatePicture(upright.uprightSize().width(), upright.uprightSize().height(),
                                           alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.errorCode != kImageOk)
        return picture;
    QImage& image = picture.image;
    int code = kImageOk;
    if (sixteenBit) {
        code = readSixteenBit(tiff.get(), *sixteenBit, int(width), int(height), upright, image);
    } else {
        // A strip refused with nothing worse than warnings (fax lines without EOL codes, for
        // instance) is read again leniently; any error fails.
        std::vector<uint32_t> band;
        code = readThroughRgba(tiff.get(), int(width), int(height), orientation, alpha, 1, band, image);
        if (code == kImageUnreadable && tiff.errorCount() == 0)
            code = readThroughRgba(tiff.get(), int(width), int(height), orientation, alpha, 0, band, image);
    }
    if (code == kImageOk && tiff.errorCount() > 0)
        code = kImageUnreadable;
    if (code != kImageOk)
        return decodeFailure(code);

    uint32_t profileSize = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile) && profile)
        convertIccToSrgb(image, QByteArray(static_cast<const char*>(profile), int(profileSize)));
    return picture;
}

} // namespace pixora
