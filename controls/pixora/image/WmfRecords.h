/*
 * Names the record function codes that Player::playRecord switches on, and reads a four-byte
 * colour from a record's parameters through ByteReader. The player calls colourRef while decoding
 * pen, brush, text and background colour records.
 */
#pragma once
#include "ByteReader.h"

#include <QColor>

#include <cstdint>

namespace pixora::wmf {

// The metafile record functions the player knows.
enum Function : uint16_t {
    // Player::play returns Complete as soon as it reads this function, before checking the size
    // word, so the final record ends play whatever size it claims.
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kRealizePalette = 0x0035,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectClipRegion = 0x012C,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kOffsetWindowOrg = 0x020F,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kSelectPalette = 0x0234,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kCreatePalette = 0x00F7,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

// A COLORREF: red, green, blue and a byte of flags.
inline QColor colourRef(ByteReader& in)
{
    const uint8_t r = in.u8();
    const uint8_t g = in.u8();
    const uint8_t b = in.u8();
    // The flags byte is read only to move past all four bytes, so the fields after a colour stay
    // aligned; the resulting colour is always opaque.
    in.u8();
    return QColor(r, g, b);
}

} // namespace pixora::wmf
