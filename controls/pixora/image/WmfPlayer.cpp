// The metafile player: record stream, device context state and graphics objects.
#include "WmfPlayer.h"

#include "BmpDecoder.h"
#include "ByteReader.h"
#include "WmfRecords.h"
#include "WmfText.h"

#include <cmath>
#include <span>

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
    case 2: return 96.0 / 254.0;  // MM_LOMETRIC, 0.1 mm
    case 3: return 96.0 / 2540.0; // MM_HIMETRIC, 0.01 mm
    case 4: return 96.0 / 100.0;  // MM_LOENGLISH, 0.01 inch
    case 5: return 96.0 / 1000.0; // MM_HIENGLISH, 0.001 inch
    case 6: return 96.0 / 1440.0; // MM_TWIPS
    default: return std::nullopt; // text, isotropic, anisotropic: the window decides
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

// A damaged record may claim any number of rectangles; real regions are a handful of scans.
constexpr int kMaxRegionRects = 4096;

// A region record: a header, then scans of equal height, each a row of left/right pairs.
RegionObject readRegion(ByteReader& in)
{
    RegionObject region;
    in.skip(2 + 2 + 4 + 2); // next in chain, object type, object count, region size
    const int16_t scanCount = in.s16();
    in.skip(2 + 8); // largest scan, bounds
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
        in.skip(2); // the count again
    }
    return region;
}

// Reading and dispatching one record, besides a unit for every four bytes of it.
constexpr qint64 kRecordCost = 16;
// Building a clip region or handing it to the painter, per rectangle in it.
constexpr qint64 kRegionRectCost = 64;
constexpr int kMaxClipRects = 1024;
// While measuring nothing limits where a picture can draw but the coordinates' own range.
constexpr double kFarPixels = 1 << 24;

// Unites rectangles pairwise, halves at a time: one at a time would be quadratic.
QRegion uniteAll(std::span<const QRect> rects)
{
    if (rects.size() <= 4) {
        QRegion region;
        for (const QRect& r : rects)
            region += r;
        return region;
    }
    const size_t half = rects.size() / 2;
    return uniteAll(rects.first(half)).united(uniteAll(rects.subspan(half)));
}

} // namespace

Player::Player(const Setup& setup, WorkBudget& budget)
    : frame_(setup.frame), canvas_(-kFarPixels, -kFarPixels, 2 * kFarPixels, 2 * kFarPixels),
      fixedScale_(setup.fixedScale), budget_(budget)
{
    dc_.windowOrigin = setup.initialWindow.topLeft();
    dc_.windowExtent = setup.initialWindow.size();
    objects_.resize(qBound(0, setup.objectCount, 65535));
    dc_.font.font.setPixelSize(12);
    dc_.font.height = 12;
}

Player::Player(QPainter& painter, const Setup& setup, WorkBudget& budget) : Player(setup, budget)
{
    painter_ = &painter;
    canvas_ = QRectF(0, 0, painter.device()->width(), painter.device()->height());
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

double Player::devicePenWidth() const { return std::max(1.0, dc_.pen.widthF() * deviceScale()); }

QRectF Player::rect(int16_t left, int16_t top, int16_t right, int16_t bottom) const
{
    return QRectF(point(left, top), point(right, bottom)).normalized();
}

void Player::applyState()
{
    QPen pen = dc_.pen;
    pen.setWidthF(devicePenWidth());
    painter_->setPen(pen);
    painter_->setBrush(dc_.brush);
    painter_->setBackground(dc_.backgroundColour);
    painter_->setBackgroundMode(dc_.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    // Handing the painter a region is as costly as the region is complex: only when it changed.
    if (dc_.clipId == appliedClipId_)
        return;
    appliedClipId_ = dc_.clipId;
    if (dc_.clip) {
        budget_.spend(dc_.clip->rectCount() * kRegionRectCost);
        painter_->setClipRegion(*dc_.clip);
    } else {
        painter_->setClipping(false);
    }
}

void Player::draw(const QRectF& bounds, qint64 cost, bool filled, const std::function<void(QPainter&)>& paint)
{
    QRectF visible = bounds & canvas_;
    if (dc_.clip)
        visible &= QRectF(dc_.clip->boundingRect());
    if (!painter_) {
        drawnBounds_ |= visible;
        return;
    }
    // Antialiased edges reach into the pixels around a shape.
    visible = bounds.adjusted(-1, -1, 1, 1) & canvas_;
    if (dc_.clip)
        visible &= QRectF(dc_.clip->boundingRect());
    if (visible.isEmpty())
        return;
    if (!budget_.spend(cost + (filled ? qint64(visible.width() * visible.height()) : 0)))
        return;
    applyState();
    paint(*painter_);
}

void Player::addObject(GraphicsObject object)
{
    // The lowest free slot takes it; a full table drops the object, as the system's own player does.
    int slot = firstUnusedSlot_;
    if (!freedSlots_.empty()) {
        slot = freedSlots_.top();
        freedSlots_.pop();
    } else if (firstUnusedSlot_ < objects_.size()) {
        ++firstUnusedSlot_;
    } else {
        return;
    }
    objects_[slot] = std::move(object);
}

void Player::deleteObject(int index)
{
    if (index < 0 || index >= objects_.size() || std::holds_alternative<std::monostate>(objects_[index]))
        return;
    objects_[index] = std::monostate{};
    freedSlots_.push(index);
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

QFont Player::matchedFont(const QString& family, bool symbolCharset, bool bold, bool italic)
{
    const QString key = QString::number(int(symbolCharset) | int(bold) << 1 | int(italic) << 2) + u'|' + family;
    auto found = matchedFonts_.constFind(key);
    if (found == matchedFonts_.cend()) {
        budget_.spend(kFontLoadCost);
        found = matchedFonts_.insert(key, textFont(family, symbolCharset, bold, italic));
    }
    return *found;
}

void Player::setClip(std::optional<QRegion> clip)
{
    dc_.clip = std::move(clip);
    dc_.clipId = ++lastClipId_;
}

void Player::selectClipRegion(int index)
{
    // The region becomes the whole clip, mapped to the device as it stands now; anything else clears the clip.
    auto* region = index >= 0 && index < objects_.size() ? std::get_if<RegionObject>(&objects_[index]) : nullptr;
    if (!region) {
        setClip(std::nullopt);
        return;
    }
    const QTransform mapping = toDevice();
    if (!region->cachedDeviceRegion || region->cachedMapping != mapping) {
        QList<QRect> deviceRects;
        for (const QRect& r : region->logicalRects) {
            const QRectF device = mapping.mapRect(QRectF(r)) & canvas_;
            if (!device.isEmpty())
                deviceRects.append(device.toAlignedRect());
        }
        // Measuring needs only where the clip reaches.
        if (!painter_) {
            QRect reach;
            for (const QRect& r : deviceRects)
                reach |= r;
            region->cachedDeviceRegion = QRegion(reach);
        } else {
            budget_.spend(deviceRects.size() * kRegionRectCost);
            region->cachedDeviceRegion = uniteAll(deviceRects);
        }
        region->cachedMapping = mapping;
    }
    setClip(*region->cachedDeviceRegion);
}

void Player::intersectClip(const QRectF& deviceRect, bool exclude)
{
    const QRect area = (deviceRect & canvas_).toAlignedRect();
    const QRegion current = dc_.clip.value_or(QRegion(canvas_.toAlignedRect()));
    if (!painter_) {
        // Measuring needs only where the clip reaches: cutting a hole leaves that as it was.
        if (!exclude)
            setClip(current.boundingRect() & area);
        return;
    }
    const QRegion clip = exclude ? current.subtracted(area) : current.intersected(area);
    // Every hole cut makes the clip finer and the next cut slower: past real pictures' needs
    // it is refused instead.
    if (clip.rectCount() > std::max(kMaxClipRects, current.rectCount())) {
        budget_.spendAll();
        return;
    }
    budget_.spend((current.rectCount() + clip.rectCount()) * kRegionRectCost);
    setClip(clip);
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
            dc_.windowExtent =
                QSizeF(dc_.windowExtent.width() * xNum / xDenom, dc_.windowExtent.height() * yNum / yDenom);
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
        in.skip(4); // style, colour usage
        // Measuring needs to know only that the brush fills.
        const std::optional<QImage> pattern =
            painter_ ? decodeBitmap(params.sliced(qMin<qsizetype>(4, params.size()))) : std::nullopt;
        addObject(BrushObject{pattern ? QBrush(*pattern) : QBrush(Qt::gray)});
        return;
    }
    case kCreateFontIndirect: {
        FontObject font;
        font.height = in.s16();
        font.width = in.s16();
        font.escapementTenths = in.s16();
        in.s16(); // orientation
        const int16_t weight = in.s16();
        const uint8_t italic = in.u8();
        const uint8_t underline = in.u8();
        const uint8_t strikeOut = in.u8();
        font.symbol = in.u8() == kSymbolCharset;
        in.skip(4); // precision, clipping, quality, pitch and family
        const QByteArrayView rest = params.sliced(qMin<qsizetype>(18, params.size()));
        const qsizetype nameEnd = rest.indexOf('\0');
        font.font =
            matchedFont(QString::fromLatin1(rest.first(nameEnd < 0 ? qMin<qsizetype>(rest.size(), 32) : nameEnd)),
                        font.symbol, weight >= 600, italic);
        font.font.setUnderline(underline);
        font.font.setStrikeOut(strikeOut);
        addObject(font);
        return;
    }
    case kCreateRegion: addObject(readRegion(in)); return;
    case kCreatePalette:
    case kCreatePatternBrush: addObject(PlaceholderObject{}); return;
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

    drawRecord(function, in, params);
}

PlayResult Player::play(QByteArrayView records)
{
    ByteReader in(records);
    while (in.remaining() >= kRecordHeaderBytes) {
        const uint32_t sizeWords = in.u32();
        const uint16_t function = in.u16();
        if (function == kEof)
            return PlayResult::Complete;
        const qint64 paramBytes = qint64(sizeWords) * 2 - kRecordHeaderBytes;
        if (sizeWords < 3 || paramBytes > in.remaining())
            return PlayResult::Damaged;
        const QByteArrayView params(reinterpret_cast<const char*>(in.bytes(paramBytes)), paramBytes);
        if (budget_.spend(kRecordCost + paramBytes / 4))
            playRecord(function, params);
        if (budget_.exhausted())
            return PlayResult::TooMuchWork;
    }
    return PlayResult::Damaged;
}

} // namespace pixora::wmf
