// The metafile player: record stream, device context state and graphics objects.
#include "WmfPlayer.h"

#include "BmpDecoder.h"
#include "ByteReader.h"
#include "WmfRecords.h"

#include <cmath>

namespace pixora::wmf {

namespace {

constexpr uint8_t kSymbolCharset = 2;
// SaveDC without RestoreDC must not grow without end.
constexpr int kMaxSavedStates = 1024;
constexpr qsizetype kRecordHeaderBytes = 6;

// Pixels at 96 dpi per logical unit in the mapping modes with a fixed unit.
std::optional<double> pixelsPerUnit(int mapMode)
{
    switch (mapMode) {
    case 2: return 96.0 / 254.0;    // MM_LOMETRIC, 0.1 mm
    case 3: return 96.0 / 2540.0;   // MM_HIMETRIC, 0.01 mm
    case 4: return 96.0 / 100.0;    // MM_LOENGLISH, 0.01 inch
    case 5: return 96.0 / 1000.0;   // MM_HIENGLISH, 0.001 inch
    case 6: return 96.0 / 1440.0;   // MM_TWIPS
    default: return std::nullopt;   // text, isotropic, anisotropic: the window decides
    }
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

// Each rectangle is merged into the clip one at a time, so a damaged record claiming a huge count must not make
// that quadratic; real regions are a handful of scans.
constexpr int kMaxRegionRects = 4096;

// A region record: a header, then scans of equal height, each a row of left/right pairs.
RegionObject readRegion(ByteReader& in)
{
    RegionObject region;
    in.skip(2 + 2 + 4 + 2);  // next in chain, object type, object count, region size
    const int16_t scanCount = in.s16();
    in.skip(2 + 8);          // largest scan, bounds
    for (int scan = 0; scan < scanCount && in.ok(); ++scan) {
        const uint16_t count = in.u16();
        const int16_t top = in.s16();
        const int16_t bottom = in.s16();
        if (!in.ok() || count % 2 != 0 || qsizetype(count) * 2 + 2 > in.remaining())
            break;
        for (int i = 0; i < count / 2; ++i) {
            const int16_t left = in.s16();
            const int16_t right = in.s16();
            if (right > left && bottom > top && region.logicalRects.size() < kMaxRegionRects)
                region.logicalRects.append(QRect(left, top, right - left, bottom - top));
        }
        in.skip(2);              // the count again
    }
    return region;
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
        // Metric and English mapping modes fix the size of a unit and point y upwards.
        if (const std::optional<double> unit = pixelsPerUnit(dc_.mapMode))
            return QTransform(*unit, 0, 0, -*unit, frame_.left() - dc_.windowOrigin.x() * *unit,
                              frame_.top() + dc_.windowOrigin.y() * *unit);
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
    else if (std::holds_alternative<RegionObject>(object))
        selectClipRegion(index);
}

void Player::selectClipRegion(int index)
{
    // The region becomes the whole clip, mapped to the device as it stands now; anything else clears the clip.
    const auto* region = index >= 0 && index < objects_.size() ? std::get_if<RegionObject>(&objects_[index]) : nullptr;
    if (!region) {
        dc_.clip.reset();
        return;
    }
    QRegion clip;
    for (const QRect& r : region->logicalRects)
        clip += rect(int16_t(r.left()), int16_t(r.top()), int16_t(r.left() + r.width()), int16_t(r.top() + r.height()))
                    .toAlignedRect();
    dc_.clip = clip;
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
    case kSetMapMode: dc_.mapMode = in.u16(); return;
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
        font.width = in.s16();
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
    case kCreateRegion:
        addObject(readRegion(in));
        return;
    case kCreatePalette:
    case kCreatePatternBrush:
        addObject(PlaceholderObject{});
        return;
    case kSelectObject: selectObject(in.u16()); return;
    case kDeleteObject: deleteObject(in.u16()); return;
    case kSelectClipRegion: selectClipRegion(in.u16()); return;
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

    applyState();
    drawRecord(function, in, params);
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
