#pragma once
#include <QImage>
#include <QRect>
#include <cstdint>

// Row-wise pixel copies on ARGB32-premultiplied pictures, the building blocks every effect frame is made of.
// They work on whole rows and spans (memcpy) wherever the geometry allows, so a full-HD frame costs little
// more than copying it once.
namespace effects::pixels {

using Px = std::uint32_t;

inline constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// The picture in kFormat (a shallow copy when it already is).
QImage normalized(const QImage& image);
// `image` in kFormat and of `size`: unchanged when it already fits, otherwise laid at the top-left corner of
// a clear canvas, so that pictures of different sizes still make frames of the new picture's size.
QImage fitted(const QImage& image, QSize size);
// Makes `out` a writable kFormat picture of `size`, reusing its buffer when it fits.
void prepare(QImage& out, QSize size);

inline Px* row(QImage& image, int y) { return reinterpret_cast<Px*>(image.bits() + y * image.bytesPerLine()); }
inline const Px* row(const QImage& image, int y)
{
    return reinterpret_cast<const Px*>(image.constBits() + y * image.bytesPerLine());
}

void copyAll(QImage& dst, const QImage& src);
// Copies the pixels of `src` that land in `clip` when `src` is moved by (dx, dy).
void copyShifted(QImage& dst, const QImage& src, int dx, int dy, QRect clip);
void fillRect(QImage& dst, QRect rect, Px colour);
// Draws `srcRect` of `src` scaled (nearest pixel) onto `dstRect`, limited to the picture.
void copyScaled(QImage& dst, const QImage& src, QRect srcRect, QRect dstRect);
// (a × (256 − weight) + b × weight) / 256 per channel; weight 0..256.
QImage blend(const QImage& a, const QImage& b, int weight);

} // namespace effects::pixels
