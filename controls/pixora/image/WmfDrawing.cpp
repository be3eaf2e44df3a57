// The records of a metafile that draw: lines, shapes, text and bitmaps.
#include "WmfPlayer.h"

#include "BmpDecoder.h"
#include "BmpHeader.h"
#include "ByteReader.h"
#include "PixelBudget.h"
#include "WmfRecords.h"
#include "WmfText.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace pixora::wmf {

namespace {

// As many of count points as the record holds.
QPolygonF readPoints(ByteReader& in, int count, const QTransform& toDevice)
{
    const qsizetype held = std::clamp<qsizetype>(count, 0, in.remaining() / 4);
    const auto* bytes = reinterpret_cast<const char*>(in.bytes(held * 4));
    QPolygonF polygon(held);
    for (qsizetype i = 0; i < held; ++i)
        polygon[i] = toDevice.map(
            QPointF(qFromLittleEndian<int16_t>(bytes + 4 * i), qFromLittleEndian<int16_t>(bytes + 4 * i + 2)));
    return polygon;
}

int16_t advanceAt(QByteArrayView advances, qsizetype index)
{
    return qFromLittleEndian<int16_t>(advances.data() + 2 * index);
}

// The string of a text record. Its length comes from the file, so it is checked against
// the bytes the record holds; a negative one or one past the record drops the record.
std::optional<QByteArray> readString(ByteReader& in, int16_t length)
{
    const uint8_t* text = length >= 0 ? in.bytes(length) : nullptr;
    if (!text)
        return std::nullopt;
    if (length % 2 != 0 && in.remaining() > 0)
        in.skip(1); // strings are padded to whole words
    return QByteArray(reinterpret_cast<const char*>(text), length);
}

// Angle in degrees (counter-clockwise, as QPainter wants) of a point seen from the centre.
double angleOf(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    const double sx = box.width() ? box.width() / 2 : 1;
    const double sy = box.height() ? box.height() / 2 : 1;
    return std::atan2(-(p.y() - c.y()) / sy, (p.x() - c.x()) / sx) * 180.0 / M_PI;
}

// Work beyond the pixels a drawing fills, in units of about a nanosecond of painting (see
// WorkBudget), as measured on Qt's raster engine.
constexpr qint64 kShapeCost = 256;         // setting up any one drawing
constexpr qint64 kStrokeCostPerPixel = 96; // per pixel of an outline's length, antialiased
constexpr qint64 kEdgeCostPerRow = 128;    // per edge of a filled polygon and row it crosses
constexpr qint64 kGlyphCost = 2048;        // drawing one character, besides its area
constexpr qint64 kGlyphCostPerPixel = 16;  // per pixel of a character's square
constexpr qint64 kGlyphLayoutCost = 64;    // measuring one character
constexpr qint64 kDecodeCostPerPixel = 64; // decoding an embedded bitmap
// An embedded bitmap larger than this (a quarter of the pixel budget) would take more memory
// than the picture it is drawn into may; no real metafile carries one.
constexpr qint64 kMaxBitmapPixels = kPixelBudgetBytes / kBytesPerPixel / 4;

double lengthOf(const QPolygonF& polygon, bool closed)
{
    double length = 0;
    for (qsizetype i = 1; i < polygon.size(); ++i)
        length += QLineF(polygon[i - 1], polygon[i]).length();
    if (closed && polygon.size() > 2)
        length += QLineF(polygon.last(), polygon.first()).length();
    return length;
}

// Filling a polygon crosses each edge on every row the edge spans: a convex outline costs
// two edges a row however many points it has, a star of long edges costs all of them.
qint64 scanCost(const QPolygonF& polygon, const QRectF& canvas)
{
    double rows = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const double dy = std::abs(polygon[i].y() - polygon[(i + 1) % polygon.size()].y());
        rows += std::min(dy, canvas.height());
    }
    return qint64(std::min(rows, 1e12)) * kEdgeCostPerRow;
}

} // namespace

qint64 Player::strokeCost(double length) const
{
    return qint64(std::min(length, 1e9) * (kStrokeCostPerPixel + std::min(devicePenWidth(), 1e4)));
}

void Player::fillAndStroke(const QRectF& bounds, double strokeLength, qint64 fillCost,
                           const std::function<void(QPainter&)>& shape)
{
    const bool fills = dc_.brush.style() != Qt::NoBrush;
    const bool strokes = dc_.pen.style() != Qt::NoPen;
    if (!fills && !strokes)
        return;
    const double penWidth = strokes ? devicePenWidth() : 0;
    const qint64 cost = kShapeCost + (strokes ? strokeCost(strokeLength) : 0);
    draw(bounds.adjusted(-penWidth / 2, -penWidth / 2, penWidth / 2, penWidth / 2), cost + (fills ? fillCost : 0),
         fills, [&](QPainter& p) {
             // Fills are drawn without antialiasing: shapes that tile an area (gradients made of
             // bands, for instance) must not show seams between them. Outlines are antialiased.
             if (fills) {
                 p.save();
                 p.setPen(Qt::NoPen);
                 p.setRenderHint(QPainter::Antialiasing, false);
                 shape(p);
                 p.restore();
             }
             if (strokes) {
                 p.save();
                 p.setBrush(Qt::NoBrush);
                 shape(p);
                 p.restore();
             }
         });
}

bool Player::chargeFontSize(const QFont& font)
{
    if (!fontSizesUsed_.contains(font.key())) {
        fontSizesUsed_.insert(font.key());
        budget_.spend(kFontLoadCost);
    }
    return !budget_.exhausted();
}

void Player::drawText(QPointF logicalAt, const QByteArray& text, QByteArrayView advances)
{
    const bool updateCurrentPosition = dc_.textAlign & 0x01;
    const QPointF at = toDevice().map(updateCurrentPosition ? dc_.position : logicalAt);
    QFont font = dc_.font.font;
    const double height = dc_.font.height * std::abs(toDevice().m22());
    // Qt sizes fonts in whole pixels: the text is laid out at the nearest and drawn scaled by
    // what is left, so an em of 26.65 pixels is not drawn as 27 (2 % wider). Lengths below are
    // in the font's pixels; the placement scales them onto the device.
    const double em = height ? emPixels(font, height) : 12;
    font.setPixelSize(qBound(1, int(std::lround(em)), 4096));
    const double scale = em / font.pixelSize();
    if (!chargeFontSize(font))
        return;
    // A font asked for with a character width is condensed or expanded to it.
    if (dc_.font.width != 0) {
        const double wanted = std::abs(dc_.font.width * toDevice().m11()) / scale;
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(qBound(1, int(std::lround(wanted / natural * 100)), 4000));
        if (!chargeFontSize(font))
            return;
    }
    const QString string = dc_.font.symbol ? symbolText(text) : QString::fromLatin1(text);
    const QFontMetricsF metrics(font);
    if (!budget_.spend(string.size() * kGlyphLayoutCost))
        return;
    // Character positions given with the text override the font's own advances.
    const double advanceScale = std::abs(toDevice().m11()) / scale;
    double width = 0;
    if (!advances.isEmpty()) {
        for (qsizetype i = 0; i < string.size(); ++i)
            width += advanceAt(advances, i) * advanceScale;
    } else {
        width = metrics.horizontalAdvance(string);
    }

    double dx = 0;
    const int horizontal = dc_.textAlign & 0x06;
    if (horizontal == 0x06)
        dx = -width / 2;
    else if (horizontal == 0x02)
        dx = -width;
    double dy = metrics.ascent(); // top alignment
    if ((dc_.textAlign & 0x18) == 0x18)
        dy = 0;
    else if (dc_.textAlign & 0x08)
        dy = -metrics.descent();

    const QRectF box(dx, dy - metrics.ascent(), width, metrics.height());
    // Without a background only the letters themselves put ink: the line's leading above
    // them must not count as drawn, or a picture is shrunk to make room for nothing.
    const QRectF letters = metrics.tightBoundingRect(string);
    const QRectF inked =
        dc_.opaqueBackground ? box : QRectF(box.left(), dy + letters.top(), box.width(), letters.height());
    const QTransform placement =
        QTransform().translate(at.x(), at.y()).rotate(-dc_.font.escapementTenths / 10.0).scale(scale, scale);
    const double glyphHeight = std::min(metrics.height() * scale, 1e4);
    const qint64 glyphCost = kGlyphCost + qint64(glyphHeight * glyphHeight) * kGlyphCostPerPixel;
    // An opaque background fills the box, turned with the text: its area, no more than what
    // of the picture it crosses, and, as for any polygon, its edges on every row they cross
    // (a long thin box turned across the picture costs far more than its area).
    qint64 backgroundCost = 0;
    if (dc_.opaqueBackground) {
        const QRectF crossed = placement.mapRect(box) & canvas_;
        backgroundCost =
            qint64(std::min(box.width() * box.height() * scale * scale, crossed.width() * crossed.height())) +
            scanCost(placement.map(QPolygonF(box)), canvas_);
    }
    draw(placement.mapRect(inked), string.size() * glyphCost + backgroundCost, false, [&](QPainter& p) {
        p.save();
        p.setTransform(placement, true);
        p.setFont(font);
        if (dc_.opaqueBackground)
            p.fillRect(box, dc_.backgroundColour);
        p.setPen(dc_.textColour);
        if (advances.isEmpty()) {
            p.drawText(QPointF(dx, dy), string);
        } else {
            double offset = 0;
            for (qsizetype i = 0; i < string.size(); ++i) {
                p.drawText(QPointF(dx + offset, dy), QString(string[i]));
                offset += advanceAt(advances, i) * advanceScale;
            }
        }
        p.restore();
    });
    if (updateCurrentPosition)
        dc_.position += QPointF(width * scale / (toDevice().m11() ? toDevice().m11() : 1), 0);
}

std::optional<QImage> Player::decodeBitmap(QByteArrayView dib)
{
    // RLE bitmaps can declare any size in a few bytes: what decoding costs is known and
    // charged from the header, before a pixel is decoded.
    bmp::Header header;
    if (bmp::readHeader(dib, false, header) != kImageOk)
        return std::nullopt;
    const qint64 pixels = qint64(header.width) * header.height;
    if (pixels > kMaxBitmapPixels) {
        budget_.spendAll();
        return std::nullopt;
    }
    if (!budget_.spend(pixels * kDecodeCostPerPixel))
        return std::nullopt;
    DecodeResult bitmap = decodeDib(dib);
    if (bitmap.errorCode != kImageOk)
        return std::nullopt;
    return std::move(bitmap.image);
}

void Player::drawBitmap(QByteArrayView dib, const QRectF& target, const QRectF& sourceRect)
{
    draw(target, kShapeCost, true, [&](QPainter& p) {
        const std::optional<QImage> bitmap = decodeBitmap(dib);
        if (!bitmap)
            return;
        QRectF source = bitmap->rect();
        // DIB source rectangles are measured from the bottom row up.
        if (!sourceRect.isEmpty())
            source = QRectF(sourceRect.x(), bitmap->height() - sourceRect.y() - sourceRect.height(), sourceRect.width(),
                            sourceRect.height());
        p.drawImage(target, *bitmap, source);
    });
}

void Player::drawRecord(uint16_t function, ByteReader& in, QByteArrayView params)
{
    switch (function) {
    case kLineTo: {
        const int16_t y = in.s16();
        const QPointF to(in.s16(), y);
        const QLineF line(toDevice().map(dc_.position), toDevice().map(to));
        dc_.position = to;
        if (dc_.pen.style() == Qt::NoPen)
            return;
        const double halfPen = devicePenWidth() / 2;
        draw(QRectF(line.p1(), line.p2()).normalized().adjusted(-halfPen, -halfPen, halfPen, halfPen),
             kShapeCost + strokeCost(line.length()), false, [&](QPainter& p) { p.drawLine(line); });
        return;
    }
    case kPolygon:
    case kPolyline: {
        const int count = in.s16();
        const QPolygonF polygon = readPoints(in, count, toDevice());
        const QRectF bounds = polygon.boundingRect();
        if (function == kPolyline) {
            if (dc_.pen.style() == Qt::NoPen)
                return;
            const double halfPen = devicePenWidth() / 2;
            draw(bounds.adjusted(-halfPen, -halfPen, halfPen, halfPen),
                 kShapeCost + strokeCost(lengthOf(polygon, false)), false,
                 [&](QPainter& p) { p.drawPolyline(polygon); });
        } else {
            fillAndStroke(bounds, lengthOf(polygon, true), scanCost(polygon, canvas_),
                          [&](QPainter& p) { p.drawPolygon(polygon, dc_.fillRule); });
        }
        return;
    }
    case kPolyPolygon: {
        const int polygons = in.u16();
        QList<int> counts;
        for (int i = 0; i < polygons && in.remaining() >= 2; ++i)
            counts.append(in.u16());
        QPainterPath path;
        path.setFillRule(dc_.fillRule);
        double length = 0;
        qint64 fillCost = 0;
        for (int count : counts) {
            const QPolygonF polygon = readPoints(in, count, toDevice());
            length += lengthOf(polygon, true);
            fillCost += scanCost(polygon, canvas_);
            path.addPolygon(polygon);
            path.closeSubpath();
        }
        const QRectF bounds = path.boundingRect();
        fillAndStroke(bounds, length, fillCost, [&](QPainter& p) { p.drawPath(path); });
        return;
    }
    case kRectangle:
    case kEllipse:
    case kRoundRect: {
        int16_t cornerHeight = 0;
        int16_t cornerWidth = 0;
        if (function == kRoundRect) {
            cornerHeight = in.s16();
            cornerWidth = in.s16();
        }
        const int16_t bottom = in.s16();
        const int16_t right = in.s16();
        const int16_t top = in.s16();
        const int16_t left = in.s16();
        if (!in.ok())
            return;
        const QRectF box = rect(left, top, right, bottom);
        const double rx = std::abs(cornerWidth * toDevice().m11()) / 2;
        const double ry = std::abs(cornerHeight * toDevice().m22()) / 2;
        fillAndStroke(box, 2 * (box.width() + box.height()), 0, [&](QPainter& p) {
            if (function == kEllipse)
                p.drawEllipse(box);
            else if (function == kRoundRect)
                p.drawRoundedRect(box, rx, ry);
            else
                p.drawRect(box);
        });
        return;
    }
    case kArc:
    case kPie:
    case kChord: {
        const int16_t yEnd = in.s16();
        const int16_t xEnd = in.s16();
        const int16_t yStart = in.s16();
        const int16_t xStart = in.s16();
        const int16_t bottom = in.s16();
        const int16_t right = in.s16();
        const int16_t top = in.s16();
        const int16_t left = in.s16();
        if (!in.ok())
            return;
        const QRectF box = rect(left, top, right, bottom);
        const double start = angleOf(box, point(xStart, yStart));
        double span = angleOf(box, point(xEnd, yEnd)) - start;
        if (span <= 0)
            span += 360;
        const int start16 = int(std::lround(start * 16));
        const int span16 = int(std::lround(span * 16));
        const double perimeter = 2 * (box.width() + box.height());
        if (function == kArc) {
            if (dc_.pen.style() == Qt::NoPen)
                return;
            const double halfPen = devicePenWidth() / 2;
            draw(box.adjusted(-halfPen, -halfPen, halfPen, halfPen), kShapeCost + strokeCost(perimeter), false,
                 [&](QPainter& p) { p.drawArc(box, start16, span16); });
        } else if (function == kPie) {
            fillAndStroke(box, perimeter, 0, [&](QPainter& p) { p.drawPie(box, start16, span16); });
        } else {
            fillAndStroke(box, perimeter, 0, [&](QPainter& p) { p.drawChord(box, start16, span16); });
        }
        return;
    }
    case kSetPixel: {
        const QColor colour = colourRef(in);
        const int16_t y = in.s16();
        const int16_t x = in.s16();
        const QRectF pixel(point(x, y), QSizeF(1, 1));
        draw(pixel, kShapeCost, true, [&](QPainter& p) { p.fillRect(pixel, colour); });
        return;
    }
    case kTextOut: {
        const int16_t length = in.s16();
        const std::optional<QByteArray> text = readString(in, length);
        const int16_t y = in.s16();
        const int16_t x = in.s16();
        if (text && in.ok())
            drawText(QPointF(x, y), *text, {});
        return;
    }
    case kExtTextOut: {
        const int16_t y = in.s16();
        const int16_t x = in.s16();
        const int16_t length = in.s16();
        const uint16_t options = in.u16();
        if (options & 0x0006)
            in.skip(8); // clipping or opaquing rectangle
        const std::optional<QByteArray> text = readString(in, length);
        if (!text)
            return;
        // Character advances follow when the record holds one for every character.
        const qsizetype advanceBytes = text->size() * 2;
        const QByteArrayView advances =
            in.remaining() >= advanceBytes ? QByteArrayView(in.bytes(advanceBytes), advanceBytes) : QByteArrayView();
        drawText(QPointF(x, y), *text, advances);
        return;
    }
    case kPatBlt: {
        in.skip(4); // raster operation
        const int16_t height = in.s16();
        const int16_t width = in.s16();
        const int16_t top = in.s16();
        const int16_t left = in.s16();
        if (!in.ok())
            return;
        const QRectF area = rect(left, top, int16_t(left + width), int16_t(top + height));
        draw(area, kShapeCost, true, [&](QPainter& p) { p.fillRect(area, dc_.brush); });
        return;
    }
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib: {
        in.skip(4); // raster operation
        int16_t sourceHeight = 0;
        int16_t sourceWidth = 0;
        if (function == kStretchDib)
            in.skip(2); // colour usage
        if (function != kDibBitBlt) {
            sourceHeight = in.s16();
            sourceWidth = in.s16();
        }
        const int16_t sourceY = in.s16();
        const int16_t sourceX = in.s16();
        int16_t height = in.s16();
        int16_t width = in.s16();
        const int16_t top = in.s16();
        const int16_t left = in.s16();
        if (function == kDibBitBlt) {
            sourceWidth = width;
            sourceHeight = height;
        }
        if (!in.ok() || in.remaining() == 0)
            return;
        const QRectF target = rect(left, top, int16_t(left + width), int16_t(top + height));
        drawBitmap(params.sliced(in.pos()), target, QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
        return;
    }
    default: return; // palettes, escapes and raster operations change nothing we draw
    }
}

} // namespace pixora::wmf
