// The records of a metafile that draw: lines, shapes, text and bitmaps.
#include "WmfPlayer.h"

#include "BmpDecoder.h"
#include "ByteReader.h"
#include "WmfRecords.h"
#include "WmfText.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <optional>

namespace pixora::wmf {

namespace {

QPolygonF readPoints(ByteReader& in, int count, const QTransform& toDevice)
{
    QPolygonF polygon;
    polygon.reserve(qMin<qsizetype>(count, in.remaining() / 4));
    for (int i = 0; i < count && in.remaining() >= 4; ++i) {
        const int16_t x = in.s16();
        const int16_t y = in.s16();
        polygon.append(toDevice.map(QPointF(x, y)));
    }
    return polygon;
}

// The string of a text record. Its length comes from the file, so it is checked against
// the bytes the record holds; a negative one or one past the record drops the record.
std::optional<QByteArray> readString(ByteReader& in, int16_t length)
{
    const uint8_t* text = length >= 0 ? in.bytes(length) : nullptr;
    if (!text)
        return std::nullopt;
    if (length % 2 != 0 && in.remaining() > 0)
        in.skip(1);  // strings are padded to whole words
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

} // namespace

void Player::fillAndStroke(const std::function<void(QPainter&)>& shape)
{
    // Fills are drawn without antialiasing: shapes that tile an area (gradients made of
    // bands, for instance) must not show seams between them. Outlines are antialiased.
    if (painter_.brush().style() != Qt::NoBrush) {
        painter_.save();
        painter_.setPen(Qt::NoPen);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        shape(painter_);
        painter_.restore();
    }
    if (painter_.pen().style() != Qt::NoPen) {
        painter_.save();
        painter_.setBrush(Qt::NoBrush);
        shape(painter_);
        painter_.restore();
    }
}

void Player::drawText(QPointF logicalAt, const QByteArray& text, const QList<int16_t>& advances)
{
    const bool updateCurrentPosition = dc_.textAlign & 0x01;
    const QPointF at = toDevice().map(updateCurrentPosition ? dc_.position : logicalAt);
    QFont font = dc_.font.font;
    const double height = dc_.font.height * std::abs(toDevice().m22());
    font.setPixelSize(height ? fontPixelSize(font, height) : 12);
    // A font asked for with a character width is condensed or expanded to it.
    if (dc_.font.width != 0) {
        const double wanted = std::abs(dc_.font.width * toDevice().m11());
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(qBound(1, int(std::lround(wanted / natural * 100)), 4000));
    }
    const QString string = dc_.font.symbol ? symbolText(text) : QString::fromLatin1(text);
    const QFontMetricsF metrics(font);
    // Character positions given with the text override the font's own advances.
    QList<double> offsets;
    double width = 0;
    if (advances.size() >= string.size()) {
        const double scale = std::abs(toDevice().m11());
        for (qsizetype i = 0; i < string.size(); ++i) {
            offsets.append(width);
            width += advances[i] * scale;
        }
    } else {
        width = metrics.horizontalAdvance(string);
    }

    double dx = 0;
    const int horizontal = dc_.textAlign & 0x06;
    if (horizontal == 0x06)
        dx = -width / 2;
    else if (horizontal == 0x02)
        dx = -width;
    double dy = metrics.ascent();  // top alignment
    if ((dc_.textAlign & 0x18) == 0x18)
        dy = 0;
    else if (dc_.textAlign & 0x08)
        dy = -metrics.descent();

    painter_.save();
    painter_.translate(at);
    painter_.rotate(-dc_.font.escapementTenths / 10.0);
    painter_.setFont(font);
    const QRectF box(dx, dy - metrics.ascent(), width, metrics.height());
    textBounds_ |= QTransform().translate(at.x(), at.y()).rotate(-dc_.font.escapementTenths / 10.0).mapRect(box);
    if (dc_.opaqueBackground)
        painter_.fillRect(box, dc_.backgroundColour);
    painter_.setPen(dc_.textColour);
    if (offsets.isEmpty()) {
        painter_.drawText(QPointF(dx, dy), string);
    } else {
        for (qsizetype i = 0; i < string.size(); ++i)
            painter_.drawText(QPointF(dx + offsets[i], dy), QString(string[i]));
    }
    painter_.restore();
    if (updateCurrentPosition)
        dc_.position += QPointF(width / (toDevice().m11() ? toDevice().m11() : 1), 0);
}

void Player::drawBitmap(QByteArrayView dib, const QRectF& target, const QRectF& sourceRect)
{
    const DecodeResult bitmap = decodeDib(dib);
    if (bitmap.errorCode != kImageOk)
        return;
    QRectF source = bitmap.image.rect();
    // DIB source rectangles are measured from the bottom row up.
    if (!sourceRect.isEmpty())
        source = QRectF(sourceRect.x(), bitmap.image.height() - sourceRect.y() - sourceRect.height(),
                        sourceRect.width(), sourceRect.height());
    painter_.drawImage(target, bitmap.image, source);
}

void Player::drawRecord(uint16_t function, ByteReader& in, QByteArrayView params)
{
    switch (function) {
    case kLineTo: {
        const int16_t y = in.s16();
        const QPointF to(in.s16(), y);
        painter_.drawLine(toDevice().map(dc_.position), toDevice().map(to));
        dc_.position = to;
        return;
    }
    case kPolygon:
    case kPolyline: {
        const int count = in.s16();
        const QPolygonF polygon = readPoints(in, count, toDevice());
        if (function == kPolyline) {
            painter_.drawPolyline(polygon);
        } else {
            fillAndStroke([&](QPainter& p) { p.drawPolygon(polygon, dc_.fillRule); });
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
        for (int count : counts)
            path.addPolygon(readPoints(in, count, toDevice())), path.closeSubpath();
        fillAndStroke([&](QPainter& p) { p.drawPath(path); });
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
        fillAndStroke([&](QPainter& p) {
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
        if (function == kArc)
            painter_.drawArc(box, start16, span16);
        else if (function == kPie)
            fillAndStroke([&](QPainter& p) { p.drawPie(box, start16, span16); });
        else
            fillAndStroke([&](QPainter& p) { p.drawChord(box, start16, span16); });
        return;
    }
    case kSetPixel: {
        const QColor colour = colourRef(in);
        const int16_t y = in.s16();
        const int16_t x = in.s16();
        painter_.fillRect(QRectF(point(x, y), QSizeF(1, 1)), colour);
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
            in.skip(8);  // clipping or opaquing rectangle
        const std::optional<QByteArray> text = readString(in, length);
        if (!text)
            return;
        QList<int16_t> advances;
        while (advances.size() < text->size() && in.remaining() >= 2)
            advances.append(in.s16());
        drawText(QPointF(x, y), *text, advances);
        return;
    }
    case kPatBlt: {
        in.skip(4);  // raster operation
        const int16_t height = in.s16();
        const int16_t width = in.s16();
        const int16_t top = in.s16();
        const int16_t left = in.s16();
        if (in.ok())
            painter_.fillRect(rect(left, top, int16_t(left + width), int16_t(top + height)), dc_.brush);
        return;
    }
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib: {
        in.skip(4);  // raster operation
        int16_t sourceHeight = 0;
        int16_t sourceWidth = 0;
        if (function == kStretchDib)
            in.skip(2);  // colour usage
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
    default:
        return;  // palettes, escapes and raster operations change nothing we draw
    }
}

} // namespace pixora::wmf
