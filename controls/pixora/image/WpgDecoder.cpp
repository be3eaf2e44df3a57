#include "WpgDecoder.h"

#include "ByteReader.h"
#include "PixelBudget.h"
#include "WpgPainter.h"

#include <librevenge-stream/librevenge-stream.h>
#include <libwpg/libwpg.h>

#include <cmath>
#include <new>

namespace pixora {

namespace {

constexpr qsizetype kFileHeaderBytes = 16;
constexpr qsizetype kMajorVersionOffset = 10;
constexpr uint8_t kWpg1BitmapRecord = 0x0B;
constexpr uint8_t kWpg1PositionedBitmapRecord = 0x14;
constexpr uint8_t kWpg1StartRecord = 0x0F;
constexpr uint8_t kWpg1EndRecord = 0x10;
constexpr uint8_t kWpg2EndRecord = 0x02;
constexpr uint8_t kWpg2BitmapDataRecord = 0x0E;
constexpr uint8_t kWpg2LastRecordType = 0x3F;
constexpr double kWpg1UnitsPerPixel = 1200.0 / 96.0; // page sizes in 1200ths of an inch, shown at 96 dpi
// libwpg holds every pixel of a bitmap as four ints, hands it over as a DIB and that DIB
// again in text (base64), which we turn back into a DIB and decode: some 32 bytes a pixel
// at once.
constexpr qint64 kBytesHeldPerBitmapPixel = 32;

// A record length as both versions write it: one byte, or 0xFF and 15 bits, or 31 bits.
uint32_t readLength(ByteReader& in)
{
    uint32_t length = in.u8();
    if (length == 0xFF) {
        length = in.u16();
        if (length & 0x8000)
            length = ((length & 0x7FFF) << 16) | in.u16();
    }
    return length;
}

struct DeclaredContents {
    DeclaredSize page{0, 0};
    qint64 bitmapPixels = 0;
};

// Each bitmap's pixels are allocated by libwpg from the size its record declares, before
// they are read. False for a bitmap without pixels.
bool countBitmap(QByteArrayView data, qsizetype at, qsizetype sizeOffset, DeclaredContents& contents)
{
    ByteReader bitmap(data, at);
    bitmap.skip(sizeOffset);
    const qint64 width = bitmap.u16();
    const qint64 height = bitmap.u16();
    // Capped far over any budget, so that no count of records can overflow the sum.
    constexpr qint64 kMaxCountedPixels = qint64(1) << 40;
    if (bitmap.ok())
        contents.bitmapPixels = qMin(contents.bitmapPixels + width * height, kMaxCountedPixels);
    return bitmap.ok() && width > 0 && height > 0;
}

// Version 1: every record must lie inside the file, every bitmap hold pixels.
std::optional<DeclaredContents> readWpg1Records(QByteArrayView data)
{
    DeclaredContents contents;
    ByteReader in(data, 4);
    const uint32_t recordsStart = in.u32();
    in.seek(qMax<qsizetype>(recordsStart, kFileHeaderBytes));
    while (in.ok() && in.remaining() > 0) {
        const uint8_t type = in.u8();
        const uint32_t length = readLength(in);
        if (!in.ok() || length > in.remaining())
            return std::nullopt;
        if (type == kWpg1BitmapRecord) {
            if (!countBitmap(data, in.pos(), 0, contents))
                return std::nullopt;
        } else if (type == kWpg1PositionedBitmapRecord) {
            if (!countBitmap(data, in.pos(), 10, contents)) // after the rotation and position box
                return std::nullopt;
        } else if (type == kWpg1StartRecord && contents.page.width == 0) {
            ByteReader start(data, in.pos() + 2); // after version and flags
            const qint64 width = qint64(std::ceil(start.u16() / kWpg1UnitsPerPixel));
            const qint64 height = qint64(std::ceil(start.u16() / kWpg1UnitsPerPixel));
            if (start.ok())
                contents.page = {width, height};
        } else if (type == kWpg1EndRecord) {
            break;
        }
        in.skip(length);
    }
    return in.ok() ? std::optional(contents) : std::nullopt;
}

// Version 2, read as libwpg reads it: a record running past the end is cut at the end.
DeclaredContents readWpg2Records(QByteArrayView data)
{
    DeclaredContents contents;
    ByteReader in(data, 4);
    in.seek(qMax<qsizetype>(in.u32(), kFileHeaderBytes));
    while (in.ok() && in.remaining() > 0) {
        in.u8(); // record class
        const uint8_t type = in.u8();
        if (type == 0 || type > kWpg2LastRecordType)
            break;
        readLength(in); // extension: how many records a group holds
        const qint64 length = qMin<qint64>(readLength(in), in.remaining());
        if (!in.ok())
            break;
        if (type == kWpg2BitmapDataRecord)
            countBitmap(data, in.pos(), 0, contents);
        else if (type == kWpg2EndRecord)
            break;
        in.skip(length);
    }
    return contents;
}

} // namespace

std::optional<DeclaredSize> declaredWpgSize(QByteArrayView data)
{
    if (data.size() < kFileHeaderBytes)
        return std::nullopt;
    const uint8_t majorVersion = uint8_t(data[kMajorVersionOffset]);
    const std::optional<DeclaredContents> contents =
        majorVersion == 1 ? readWpg1Records(data) : std::optional(readWpg2Records(data));
    if (!contents)
        return std::nullopt;
    // The bitmaps as one row of all their pixels: libwpg reads each whole before we see it,
    // so together they are the work that cannot be stopped half-way.
    const DeclaredSize bitmaps{contents->bitmapPixels, 1, kBytesHeldPerBitmapPixel};
    const auto bytes = [](const DeclaredSize& size) { return size.width * size.height * size.bytesPerPixel; };
    if (bitmaps.width > 0 && bytes(bitmaps) >= bytes(contents->page))
        return bitmaps;
    // A page without a size of its own (version 2) is checked where it is allocated.
    return contents->page.width > 0 ? contents->page : DeclaredSize{1, 1};
}

DecodeResult decodeWpg(QByteArrayView data)
{
    if (data.size() < kFileHeaderBytes)
        return decodeFailure(kImageUnreadable);
    librevenge::RVNGStringStream input(reinterpret_cast<const unsigned char*>(data.data()), (unsigned int)data.size());
    wpg::WpgPainter painter;
    bool parsed = false;
    try {
        parsed = libwpg::WPGraphics::parse(&input, &painter);
    } catch (const std::bad_alloc&) {
        return decodeFailure(kImageMemoryError);
    } catch (...) {
        // Nothing libwpg throws on a damaged file may reach the control.
        return decodeFailure(kImageUnreadable);
    }
    painter.endPage();
    // The painter's own error (a page too large, too much drawing) says more than libwpg's.
    if (painter.errorCode() != kImageOk)
        return decodeFailure(painter.errorCode());
    if (!parsed)
        return decodeFailure(kImageUnreadable);
    if (painter.pageIsSoleBitmap())
        return {painter.soleBitmap(), kImageOk};
    QImage page = painter.takePage();
    if (page.isNull())
        return decodeFailure(kImageUnreadable);
    page.convertTo(QImage::Format_ARGB32);
    return {std::move(page), kImageOk};
}

} // namespace pixora
