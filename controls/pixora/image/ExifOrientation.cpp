/*
 * Walks the TIFF structure inside an Exif APP1 segment: it checks the six-byte prefix and the
 * byte-order mark, follows the first directory offset, and scans that directory's twelve-byte
 * entries for the Orientation tag, falling back to 1 at every failure.
 */
#include "ExifOrientation.h"

#include <QtEndian>

namespace pixora {

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kShortType = 3;
constexpr qsizetype kEntryBytes = 12;

} // namespace

int exifOrientation(QByteArrayView app1)
{
    if (!app1.startsWith(QByteArrayView("Exif\0\0", 6)))
        return 1;
    const QByteArrayView tiff = app1.sliced(6);
    if (tiff.size() < 8)
        return 1;
    const bool bigEndian = tiff.startsWith("MM");
    if (!bigEndian && !tiff.startsWith("II"))
        return 1;
    const auto* bytes = reinterpret_cast<const uchar*>(tiff.data());
    const auto u16 = [&](qsizetype at) {
        return bigEndian ? qFromBigEndian<quint16>(bytes + at) : qFromLittleEndian<quint16>(bytes + at);
    };
    const auto u32 = [&](qsizetype at) {
        return bigEndian ? qFromBigEndian<quint32>(bytes + at) : qFromLittleEndian<quint32>(bytes + at);
    };
    const qsizetype directory = u32(4);
    // The offset counts from the TIFF header and must leave room for the two-byte entry count;
    // below 8 it would point into the header itself.
    if (directory < 8 || directory > tiff.size() - 2)
        return 1;
    const int entries = u16(directory);
    for (int i = 0; i < entries; ++i) {
        const qsizetype entry = directory + 2 + i * kEntryBytes;
        if (entry + kEntryBytes > tiff.size())
            return 1;
        if (u16(entry) == kOrientationTag && u16(entry + 2) == kShortType) {
            // A SHORT value sits in the first two bytes of the entry's four-byte value field,
            // after the tag, the type and the count.
            const int orientation = u16(entry + 8);
            return orientation >= 1 && orientation <= 8 ? orientation : 1;
        }
    }
    return 1;
}

} // namespace pixora
