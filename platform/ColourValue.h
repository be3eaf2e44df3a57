#pragma once
#include <QColor>

// Colours travel between windows and controls as red + 256 × green + 65536 × blue, top byte 0.
namespace platform {

inline QColor colourFromValue(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

inline qint32 valueFromColour(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace platform
