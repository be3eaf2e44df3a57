/*
 * Low-level pixel routines the effects draw with. Images are first brought to kFormat, then copied
 * whole, shifted within a clip, filled, or scaled to the nearest neighbour, row by row through raw
 * row pointers. Two pictures can also be mixed by a weight. Each routine keeps its writes inside
 * the destination image before touching memory, and prepare keeps an existing output buffer when
 * its size and format already match.
 */
#include "PixelOps.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace effects::pixels {

QImage normalized(const QImage& image) { return image.format() == kFormat ? image : image.convertToFormat(kFormat); }

QImage fitted(const QImage& image, QSize size)
{
    // A size mismatch is not scaled: the picture is drawn at the top-left of a transparent canvas,
    // so a larger one is cropped and a smaller one leaves transparent margins.
    if (image.size() == size)
        return normalized(image);
    QImage canvas(size, kFormat);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    return canvas;
}

void prepare(QImage& out, QSize size)
{
    // Reallocating only on a change lets the frames of one run reuse the buffer; a fresh QImage is
    // not cleared, so whatever pixels are shown must be written first.
    if (out.size() != size || out.format() != kFormat)
        out = QImage(size, kFormat);
}

void copyAll(QImage& dst, const QImage& src)
{
    // Only the top-left overlap of the two images is copied, so differing sizes never go past
    // either one.
    const int height = std::min(dst.height(), src.height());
    const std::size_t bytes = std::size_t(std::min(dst.width(), src.width())) * sizeof(Px);
    for (int y = 0; y < height; ++y)
        std::memcpy(row(dst, y), row(src, y), bytes);
}

void copyShifted(QImage& dst, const QImage& src, int dx, int dy, QRect clip)
{
    // Destination pixels whose source lies inside `src`.
    const QRect target = clip.intersected(dst.rect()).intersected(src.rect().translated(dx, dy));
    if (target.isEmpty())
        return;
    const std::size_t bytes = std::size_t(target.width()) * sizeof(Px);
    for (int y = target.top(); y <= target.bottom(); ++y)
        std::memcpy(row(dst, y) + target.left(), row(src, y - dy) + (target.left() - dx), bytes);
}

void fillRect(QImage& dst, QRect rect, Px colour)
{
    const QRect target = rect.intersected(dst.rect());
    if (target.isEmpty())
        return;
    for (int y = target.top(); y <= target.bottom(); ++y)
        std::fill_n(row(dst, y) + target.left(), target.width(), colour);
}

void copyScaled(QImage& dst, const QImage& src, QRect srcRect, QRect dstRect)
{
    const QRect target = dstRect.intersected(dst.rect());
    // An empty dstRect gives an empty target, so this returns before the division by its width
    // below.
    if (target.isEmpty() || srcRect.isEmpty())
        return;
    // Source columns advance by a fixed 16.16 step per destination column; rounding the step down keeps
    // the last column inside the source rectangle.
    const qint64 step = (qint64(srcRect.width()) << 16) / dstRect.width();
    // A clipped left edge starts the source part way along: srcRect width 100 into dstRect width
    // 50 gives step 131072 (2.0), and a target starting 3 columns in begins at source column 6.
    const qint64 start = qint64(target.left() - dstRect.left()) * step;
    const bool sameWidth = srcRect.width() == dstRect.width();
    for (int y = target.top(); y <= target.bottom(); ++y) {
        // Rows are picked by truncating division: srcRect height 10 into dstRect height 4 reads
        // rows 0, 2, 5 and 7.
        const int sy = srcRect.top() + int(qint64(y - dstRect.top()) * srcRect.height() / dstRect.height());
        const Px* in = row(src, sy) + srcRect.left();
        Px* out = row(dst, y) + target.left();
        if (sameWidth) {
            std::memcpy(out, in + (target.left() - dstRect.left()), std::size_t(target.width()) * sizeof(Px));
            continue;
        }
        qint64 at = start;
        for (int i = 0; i < target.width(); ++i, at += step)
            out[i] = in[at >> 16];
    }
}

QImage blend(const QImage& a, const QImage& b, int weight)
{
    QImage out(a.size(), kFormat);
    // weight runs from 0 (all a) to 256 (all b); a lane holds at most 255·256, so no product
    // spills into the next channel. With weight 128, channels 200 and 100 give
    // (200·128+100·128)>>8 = 150.
    const Px keep = Px(256 - weight);
    const Px take = Px(weight);
    for (int y = 0; y < a.height(); ++y) {
        const Px* pa = row(a, y);
        const Px* pb = row(b, y);
        Px* po = row(out, y);
        for (int x = 0; x < a.width(); ++x) {
            // Two channels at a time: red/blue and alpha/green in separate 8-bit lanes.
            const Px rb = (((pa[x] & 0x00ff00ffu) * keep + (pb[x] & 0x00ff00ffu) * take) >> 8) & 0x00ff00ffu;
            // Masking with 0xff00ff00 keeps the high byte of each 16-bit lane, doing the >>8 and
            // the shift back up in one step.
            const Px ag = ((((pa[x] >> 8) & 0x00ff00ffu) * keep + ((pb[x] >> 8) & 0x00ff00ffu) * take)) & 0xff00ff00u;
            po[x] = rb | ag;
        }
    }
    return out;
}

} // namespace effects::pixels
