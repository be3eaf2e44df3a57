#include "WpgDecoder.h"

#include "ByteReader.h"
#include "PixelBudget.h"
#include "WpgPainter.h"

#include <librevenge-stream/librevenge-stream.h>
#include <libwpg/libwpg.h>

#include <new>

namespace pixora {

namespace {

constexpr qsizetype kFileHeaderBytes = 16;
constexpr uint8_t kWpg1BitmapRecord = 0x0B;
constexpr uint8_t kWpg1PositionedBitmapRecord = 0x14;
constexpr uint8_t kWpg1EndRecord = 0x10;

// libwpg allocates a bitmap's pixels from its declared size before reading them, so the
// WPG 1 record list is checked first: every record inside the file, every bitmap size
// non-empty and within our budget.
int checkWpg1Records(QByteArrayView data)
{
    ByteReader in(data, 4);
    const uint32_t recordsStart = in.u32();
    in.seek(qMax<qsizetype>(recordsStart, kFileHeaderBytes));
    while (in.ok() && in.remaining() > 0) {
        const uint8_t type = in.u8();
        uint32_t length = in.u8();
        if (length == 0xFF) {
            length = in.u16();
            if (length & 0x8000)
                length = ((length & 0x7FFF) << 16) | in.u16();
        }
        if (!in.ok() || length > in.remaining())
            return kImageUnreadable;
        if (type == kWpg1BitmapRecord || type == kWpg1PositionedBitmapRecord) {
            ByteReader bitmap(data, in.pos());
            if (type == kWpg1PositionedBitmapRecord)
                bitmap.skip(10); // rotation and position box
            const int width = bitmap.u16();
            const int height = bitmap.u16();
            if (!bitmap.ok())
                return kImageUnreadable;
            if (int code = checkPixelBudget(width, height); code != kImageOk)
                return code;
        }
        if (type == kWpg1EndRecord)
            return kImageOk;
        in.skip(length);
    }
    return kImageOk;
}

} // namespace

DecodeResult decodeWpg(QByteArrayView data)
{
    if (data.size() < kFileHeaderBytes)
        return decodeFailure(kImageUnreadable);
    const uint8_t majorVersion = uint8_t(data[10]);
    if (majorVersion == 1) {
        if (int code = checkWpg1Records(data); code != kImageOk)
            return decodeFailure(code);
    }
    librevenge::RVNGStringStream input(reinterpret_cast<const unsigned char*>(data.data()), (unsigned int)data.size());
    wpg::WpgPainter painter;
    try {
        if (!libwpg::WPGraphics::parse(&input, &painter))
            return decodeFailure(kImageUnreadable);
    } catch (const std::bad_alloc&) {
        return decodeFailure(kImageMemoryError);
    } catch (...) {
        // Nothing libwpg throws on a damaged file may reach the control.
        return decodeFailure(kImageUnreadable);
    }
    painter.endPage();
    if (painter.errorCode() != kImageOk)
        return decodeFailure(painter.errorCode());
    if (painter.pageIsSoleBitmap())
        return {painter.soleBitmap(), kImageOk};
    if (painter.page().isNull())
        return decodeFailure(kImageUnreadable);
    return {painter.page().convertToFormat(QImage::Format_ARGB32), kImageOk};
}

} // namespace pixora
