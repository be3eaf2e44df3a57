#include "WmfPlayer.h"

#include "BmpDecoder.h"
#include "ByteReader.h"

#include <QHash>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace pixora::wmf {

namespace {

enum Function : uint16_t {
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

constexpr uint8_t kSymbolCharset = 2;
// SaveDC without RestoreDC must not grow without end.
constexpr int kMaxSavedStates = 1024;
constexpr qsizetype kRecordHeaderBytes = 6;

QColor colourRef(ByteReader& in)
{
    const uint8_t r = in.u8();
    const uint8_t g = in.u8();
    const uint8_t b = in.u8();
    in.u8();
    return QColor(r, g, b);
}

Qt::BrushStyle hatchStyle(uint16_t hatch)
{
    switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::BDiagPattern;
    case 3: return Qt::FDiagPattern;
    case 4: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}

Qt::PenStyle penStyle(uint16_t style)
{
    switch (style & 0x0F) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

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

// Angle in degrees (counter-clockwise, as QPainter wants) of a point seen from the centre.
double angleOf(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    const double sx = box.width() ? box.width() / 2 : 1;
    const double sy = box.height() ? box.height() / 2 : 1;
    return std::atan2(-(p.y() - c.y()) / sy, (p.x() - c.x()) / sx) * 180.0 / M_PI;
}

// Text in a Symbol-charset font uses the font's own code points; Qt needs the Greek letters,
// operators and bracket pieces they stand for.
QString symbolText(const QByteArray& bytes)
{
    static const char16_t kLower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    static const char16_t kUpper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    static const QHash<uint8_t, char16_t> kOthers = {
        {0x2A, u'∗'}, {0x2D, u'−'}, {0xA2, u'′'}, {0xA3, u'≤'}, {0xA5, u'∞'}, {0xA6, u'ƒ'}, {0xAE, u'→'},
        {0xB0, u'°'}, {0xB1, u'±'}, {0xB2, u'″'}, {0xB3, u'≥'}, {0xB4, u'×'}, {0xB5, u'∝'}, {0xB6, u'∂'},
        {0xB7, u'•'}, {0xB8, u'÷'}, {0xB9, u'≠'}, {0xBA, u'≡'}, {0xBB, u'≈'}, {0xBC, u'…'}, {0xC4, u'⊗'},
        {0xC5, u'⊕'}, {0xC6, u'∅'}, {0xC7, u'∩'}, {0xC8, u'∪'}, {0xCE, u'∈'}, {0xCF, u'∉'}, {0xD1, u'∇'},
        {0xD6, u'√'}, {0xD7, u'⋅'}, {0xE5, u'∑'}, {0xE6, u'⎛'}, {0xE7, u'⎜'}, {0xE8, u'⎝'}, {0xE9, u'⎡'},
        {0xEA, u'⎢'}, {0xEB, u'⎣'}, {0xEC, u'⎧'}, {0xED, u'⎨'}, {0xEE, u'⎩'}, {0xEF, u'⎪'}, {0xF2, u'∫'},
        {0xF6, u'⎞'}, {0xF7, u'⎟'}, {0xF8, u'⎠'}, {0xF9, u'⎤'}, {0xFA, u'⎥'}, {0xFB, u'⎦'}, {0xFC, u'⎫'},
        {0xFD, u'⎬'}, {0xFE, u'⎭'},
    };
    QString text;
    for (char c : bytes) {
        const uint8_t code = uint8_t(c);
        if (code >= 'a' && code <= 'z')
            text += QChar(kLower[code - 'a']);
        else if (code >= 'A' && code <= 'Z')
            text += QChar(kUpper[code - 'A']);
        else
            text += QChar(kOthers.value(code, char16_t(code)));
    }
    return text;
}

// Windows font heights: negative is the character (em) height, positive the cell height,
// which includes the internal leading.
int fontPixelSize(const QFont& font, double height)
{
    double pixels = std::abs(height);
    if (height > 0) {
        QFont probe = font;
        probe.setPixelSize(100);
        const QFontMetricsF metrics(probe);
        pixels *= 100.0 / qMax(1.0, metrics.ascent() + metrics.descent());
    }
    return qBound(1, int(std::lround(pixels)), 4096);
}

} // namespace

Player::Player(QPainter& painter, const QRectF& frame, const QRectF& initialWindow, int objectCount,
               std::optional<double> fixedScale)
    : painter_(painter), frame_(frame), fixedScale_(fixedScale)
{
    dc_.windowOrigin = initialWindow.topLeft();
    dc_.windowExtent = initialWindow.size();
    objects_.resize(qBound(0, objectCount, 65535));
    dc_.font.font.setPixelSize(12);
    dc_.font.height = 12;
}

QTransform Player::toDevice() const
{
    if (fixedScale_) {
        const double sx = dc_.windowExtent.width() < 0 ? -*fixedScale_ : *fixedScale_;
        const double sy = dc_.windowExtent.height() < 0 ? -*fixedScale_ : *fixedScale_;
        return QTransform(sx, 0, 0, sy, frame_.left() - dc_.windowOrigin.x() * sx,
                          frame_.top() - dc_.windowOrigin.y() * sy);
    }
    const double sx = dc_.windowExtent.width() ? frame_.width() / dc_.windowExtent.width() : 1;
    const double sy = dc_.windowExtent.height() ? frame_.height() / dc_.windowExtent.height() : 1;
    return QTransform(sx, 0, 0, sy, frame_.left() - dc_.windowOrigin.x() * sx,
                      frame_.top() - dc_.windowOrigin.y() * sy);
}

double Player::deviceScale() const
{
    const QTransform t = toDevice();
    return std::sqrt(std::abs(t.m11() * t.m22()));
}

QRectF Player::rect(int16_t left, int16_t top, int16_t right, int16_t bottom) const
{
    return QRectF(point(left, top), point(right, bottom)).normalized();
}

void Player::applyState()
{
    QPen pen = dc_.pen;
    pen.setWidthF(dc_.pen.widthF() * deviceScale());
    if (pen.widthF() < 1)
        pen.setWidthF(1);
    painter_.setPen(pen);
    painter_.setBrush(dc_.brush);
    painter_.setBackground(dc_.backgroundColour);
    painter_.setBackgroundMode(dc_.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    if (dc_.clip)
        painter_.setClipRegion(*dc_.clip);
    else
        painter_.setClipping(false);
}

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

void Player::addObject(GraphicsObject object)
{
    // A full table drops the object, as the system's own player does.
    for (GraphicsObject& slot : objects_) {
        if (std::holds_alternative<std::monostate>(slot)) {
            slot = std::move(object);
            return;
        }
    }
}

void Player::selectObject(int index)
{
    if (index < 0 || index >= objects_.size())
        return;
    const GraphicsObject& object = objects_[index];
    if (const auto* pen = std::get_if<PenObject>(&object))
        dc_.pen = pen->pen;
    else if (const auto* brush = std::get_if<BrushObject>(&object))
        dc_.brush = brush->brush;
    else if (const auto* font = std::get_if<FontObject>(&object))
        dc_.font = *font;
}

void Player::deleteObject(int index)
{
    if (index >= 0 && index < objects_.size())
        objects_[index] = std::monostate{};
}

void Player::intersectClip(const QRectF& deviceRect, bool exclude)
{
    const QRegion area(deviceRect.toAlignedRect());
    const QRegion current = dc_.clip.value_or(QRegion(frame_.toAlignedRect()));
    dc_.clip = exclude ? current.subtracted(area) : current.intersected(area);
}

void Player::drawText(QPointF logicalAt, const QByteArray& text, const QList<int16_t>& advances)
{
    const bool updateCurrentPosition = dc_.textAlign & 0x01;
    const QPointF at = toDevice().map(updateCurrentPosition ? dc_.position : logicalAt);
    QFont font = dc_.font.font;
    const double height = dc_.font.height * std::abs(toDevice().m22());
    font.setPixelSize(height ? fontPixelSize(font, height) : 12);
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

void Player::playRecord(uint16_t function, QByteArrayView params)
{
    ByteReader in(params);
    switch (function) {
    case kSaveDc:
        if (saved_.size() < kMaxSavedStates)
            saved_.append(dc_);
        return;
    case kRestoreDc: {
        const int16_t which = in.s16();
        const qsizetype index = which < 0 ? saved_.size() + which : which - 1;
        if (index >= 0 && index < saved_.size()) {
            dc_ = saved_[index];
            saved_.resize(index);
        }
        return;
    }
    case kSetBkMode: dc_.opaqueBackground = in.u16() == 2; return;
    case kSetPolyFillMode: dc_.fillRule = in.u16() == 2 ? Qt::WindingFill : Qt::OddEvenFill; return;
    case kSetTextAlign: dc_.textAlign = in.u16(); return;
    case kSetBkColor: dc_.backgroundColour = colourRef(in); return;
    case kSetTextColor: dc_.textColour = colourRef(in); return;
    case kSetWindowOrg: {
        const int16_t y = in.s16();
        dc_.windowOrigin = QPointF(in.s16(), y);
        return;
    }
    case kSetWindowExt: {
        const int16_t y = in.s16();
        const int16_t x = in.s16();
        if (x != 0 && y != 0)
            dc_.windowExtent = QSizeF(x, y);
        return;
    }
    case kOffsetWindowOrg: {
        const int16_t y = in.s16();
        dc_.windowOrigin += QPointF(in.s16(), y);
        return;
    }
    case kScaleWindowExt: {
        const int16_t yDenom = in.s16();
        const int16_t yNum = in.s16();
        const int16_t xDenom = in.s16();
        const int16_t xNum = in.s16();
        if (xNum && yNum && xDenom && yDenom)
            dc_.windowExtent = QSizeF(dc_.windowExtent.width() * xNum / xDenom,
                                      dc_.windowExtent.height() * yNum / yDenom);
        return;
    }
    case kCreatePenIndirect: {
        const uint16_t style = in.u16();
        const int16_t width = in.s16();
        in.s16();
        const QColor colour = colourRef(in);
        QPen pen(colour, std::abs(width), penStyle(style));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        addObject(PenObject{pen});
        return;
    }
    case kCreateBrushIndirect: {
        const uint16_t style = in.u16();
        const QColor colour = colourRef(in);
        const uint16_t hatch = in.u16();
        if (style == 1)
            addObject(BrushObject{QBrush(Qt::NoBrush)});
        else if (style == 2)
            addObject(BrushObject{QBrush(colour, hatchStyle(hatch))});
        else
            addObject(BrushObject{QBrush(colour)});
        return;
    }
    case kDibCreatePatternBrush: {
        in.skip(4);  // style, colour usage
        const DecodeResult pattern = decodeDib(params.sliced(qMin<qsizetype>(4, params.size())));
        addObject(BrushObject{pattern.errorCode == kImageOk ? QBrush(pattern.image) : QBrush(Qt::gray)});
        return;
    }
    case kCreateFontIndirect: {
        FontObject font;
        font.height = in.s16();
        in.s16();  // width
        font.escapementTenths = in.s16();
        in.s16();  // orientation
        const int16_t weight = in.s16();
        const uint8_t italic = in.u8();
        const uint8_t underline = in.u8();
        const uint8_t strikeOut = in.u8();
        font.symbol = in.u8() == kSymbolCharset;
        in.skip(4);  // precision, clipping, quality, pitch and family
        const QByteArrayView rest = params.sliced(qMin<qsizetype>(18, params.size()));
        const qsizetype nameEnd = rest.indexOf('\0');
        font.font.setFamily(QString::fromLatin1(rest.first(nameEnd < 0 ? qMin<qsizetype>(rest.size(), 32) : nameEnd)));
        font.font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
        font.font.setItalic(italic);
        font.font.setUnderline(underline);
        font.font.setStrikeOut(strikeOut);
        addObject(font);
        return;
    }
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateRegion:
        addObject(PlaceholderObject{});
        return;
    case kSelectObject: selectObject(in.u16()); return;
    case kDeleteObject: deleteObject(in.u16()); return;
    case kSelectClipRegion: dc_.clip.reset(); return;
    case kExcludeClipRect:
    case kIntersectClipRect: {
        const int16_t bottom = in.s16();
        const int16_t right = in.s16();
        const int16_t top = in.s16();
        const int16_t left = in.s16();
        if (in.ok())
            intersectClip(rect(left, top, right, bottom), function == kExcludeClipRect);
        return;
    }
    case kMoveTo: {
        const int16_t y = in.s16();
        dc_.position = QPointF(in.s16(), y);
        return;
    }
    default: break;
    }

    // Everything below draws.
    applyState();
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
        const uint8_t* text = in.bytes(qMax<int16_t>(length, 0) + (length & 1));
        const int16_t y = in.s16();
        const int16_t x = in.s16();
        if (text && in.ok())
            drawText(QPointF(x, y), QByteArray(reinterpret_cast<const char*>(text), length), {});
        return;
    }
    case kExtTextOut: {
        const int16_t y = in.s16();
        const int16_t x = in.s16();
        const int16_t length = in.s16();
        const uint16_t options = in.u16();
        if (options & 0x0006)
            in.skip(8);  // clipping or opaquing rectangle
        const uint8_t* text = in.bytes(qMax<int16_t>(length, 0) + (length & 1));
        QList<int16_t> advances;
        while (advances.size() < length && in.remaining() >= 2)
            advances.append(in.s16());
        if (text)
            drawText(QPointF(x, y), QByteArray(reinterpret_cast<const char*>(text), length), advances);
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

bool Player::play(QByteArrayView records)
{
    ByteReader in(records);
    while (in.remaining() >= kRecordHeaderBytes) {
        const uint32_t sizeWords = in.u32();
        const uint16_t function = in.u16();
        if (function == kEof)
            return true;
        const qint64 paramBytes = qint64(sizeWords) * 2 - kRecordHeaderBytes;
        if (sizeWords < 3 || paramBytes > in.remaining())
            return false;
        const QByteArrayView params(reinterpret_cast<const char*>(in.bytes(paramBytes)), paramBytes);
        playRecord(function, params);
    }
    return false;
}

} // namespace pixora::wmf
