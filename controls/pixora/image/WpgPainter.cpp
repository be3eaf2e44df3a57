/*
 * Renders the drawing callbacks that libwpg makes onto one page image. startPage allocates the
 * page and opens a QPainter. setStyle holds the pen and brush that later shapes use. Each draw
 * call first charges its estimated painting work against a fixed budget through charge and spend,
 * and paints only if the budget still covers it. Spending past the budget sets the too-large error
 * and ends the page, so drawing() turns false and every later call does nothing. Shape and bitmap
 * counts let the caller take a page holding only one bitmap as that bitmap.
 */
#include "WpgPainter.h"

#include "ImageDecoder.h"
#include "LargePicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace pixora::wpg {

namespace {

// librevenge gives lengths in inches; multiplying by this gives page pixels.
constexpr double kPixelsPerInch = 96.0;

// The work a drawing may ask for, in units of about a nanosecond of painting on Qt's raster
// engine: some two seconds, far more than the clip art WPG files hold needs. A few thousand
// shapes over the whole page would otherwise paint for minutes.
constexpr qint64 kWorkUnits = qint64(1) << 31;
constexpr qint64 kShapeCost = 256;         // setting up any one shape
constexpr qint64 kStrokeCostPerPixel = 96; // per pixel of an outline's length, antialiased
constexpr qint64 kEdgeCostPerRow = 128;    // per edge of a filled outline and row it crosses
constexpr qint64 kScaledPixelCost = 4;     // per pixel of a bitmap drawn scaled and smoothed
// Caps the pen width used in cost sums, so a huge width cannot overflow them.
constexpr double kMaxCountedPenWidth = 1e4;

double inches(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    // A missing property counts as 0.
    return property ? property->getDouble() * kPixelsPerInch : 0.0;
}

QString text(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property ? QString::fromUtf8(property->getStr().cstr()) : QString();
}

QColor colour(const librevenge::RVNGPropertyList& properties, const char* colourName, const char* opacityName)
{
    // A colour name QColor cannot parse, or a missing one, falls back to black.
    QColor c(text(properties, colourName));
    if (!c.isValid())
        c = Qt::black;
    if (const librevenge::RVNGProperty* opacity = properties[opacityName])
        c.setAlphaF(float(qBound(0.0, opacity->getDouble(), 1.0)));
    return c;
}

QPolygonF points(const librevenge::RVNGPropertyList& properties)
{
    QPolygonF polygon;
    const librevenge::RVNGPropertyListVector* list = properties.child("svg:points");
    if (!list)
        return polygon;
    for (unsigned long i = 0; i < list->count(); ++i)
        polygon.append(QPointF(inches((*list)[i], "svg:x"), inches((*list)[i], "svg:y")));
    return polygon;
}

// Work units from a measure that hostile coordinates can make huge or not a number at all:
// what cannot be counted costs everything.
qint64 workUnits(double measure)
{
    constexpr double kUncountable = 1e15;
    // NaN fails the comparison and is charged the full uncountable cost; negative and zero
    // measures cost nothing.
    return !(measure < kUncountable) ? qint64(kUncountable) : measure > 0 ? qint64(measure) : 0;
}

// Filling crosses each edge on every row it spans; a long outline of many edges costs more
// than its area.
double edgeRows(const QPainterPath& outline, double pageHeight)
{
    double rows = 0;
    // Curve control points are counted as elements, and each span is capped at the page height, so
    // one segment cannot cost more rows than the page has.
    for (int i = 1; i < outline.elementCount(); ++i)
        rows += std::min(std::abs(outline.elementAt(i).y - outline.elementAt(i - 1).y), pageHeight);
    return rows;
}

} // namespace

WpgPainter::WpgPainter() : workLeft_(kWorkUnits) {}
WpgPainter::~WpgPainter() = default;

bool WpgPainter::spend(qint64 units)
{
    // Negative units are treated as zero, so a charge can never add work back to the budget.
    workLeft_ -= std::max<qint64>(units, 0);
    if (workLeft_ >= 0)
        return true;
    errorCode_ = kImageTooLarge;
    // Ending the page here makes drawing() false, so later draw calls return at once.
    endPage();
    return false;
}

bool WpgPainter::charge(const QPainterPath& outline, bool fill)
{
    const double penWidth = pen_.style() == Qt::NoPen ? 0 : std::min(pen_.widthF(), kMaxCountedPenWidth);
    const QRectF page(QPointF(0, 0), page_.size());
    // Widened by half the pen and one pixel for antialiasing, then clipped to the page, so work
    // off the page is not charged. For example, a filled 100×50 rectangle inside the page with a
    // 1-pixel pen costs 256, plus 103×53 = 5459 for the area, plus 100 rows × 128 = 12800 for the
    // edges, plus 300 × 97 = 29100 for the stroke, about 47600 in all.
    const QRectF bounds = outline.controlPointRect().adjusted(-penWidth / 2 - 1, -penWidth / 2 - 1, penWidth / 2 + 1,
                                                              penWidth / 2 + 1);
    const QRectF visible = bounds & page;
    qint64 cost = kShapeCost;
    if (fill && brush_.style() != Qt::NoBrush)
        cost += workUnits(visible.width() * visible.height()) +
                workUnits(edgeRows(outline, page.height()) * kEdgeCostPerRow);
    if (penWidth > 0)
        cost += workUnits(outline.length() * (kStrokeCostPerPixel + penWidth));
    return spend(cost);
}

void WpgPainter::startPage(const librevenge::RVNGPropertyList& properties)
{
    // Only the first page is shown.
    if (pageSeen_)
        return;
    pageSeen_ = true;
    // The small subtraction keeps a width such as 96.0000001 from rounding up to an extra column.
    // NaN or a huge size fails the next test.
    const double width = std::ceil(inches(properties, "svg:width") - 1e-6);
    const double height = std::ceil(inches(properties, "svg:height") - 1e-6);
    if (!(width < 1e9 && height < 1e9)) {
        errorCode_ = kImageTooLarge;
        return;
    }
    // allocatePicture's error, kImageOk included, becomes the painter's own.
    DecodeResult page = allocatePicture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    errorCode_ = page.errorCode;
    if (errorCode_ != kImageOk)
        return;
    page_ = std::move(page.image);
    // Undrawn parts of the page stay transparent.
    page_.fill(Qt::transparent);
    painter_ = std::make_unique<QPainter>(&page_);
    painter_->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

void WpgPainter::endPage()
{
    if (painter_)
        painter_->end();
    painter_.reset();
}

void WpgPainter::setStyle(const librevenge::RVNGPropertyList& properties)
{
    const QString stroke = text(properties, "draw:stroke");
    if (stroke == "none") {
        pen_ = Qt::NoPen;
    } else {
        pen_ = QPen(colour(properties, "svg:stroke-color", "svg:stroke-opacity"));
        // A stroke is never thinner than one pixel; a missing draw:stroke still gives a solid pen.
        pen_.setWidthF(qMax(1.0, inches(properties, "svg:stroke-width")));
        if (stroke == "dash")
            pen_.setStyle(Qt::DashLine);
    }
    const QString fill = text(properties, "draw:fill");
    // A missing fill is treated the same as "none".
    brush_ = fill == "none" || fill.isEmpty() ? QBrush(Qt::NoBrush)
                                              : QBrush(colour(properties, "draw:fill-color", "draw:opacity"));
}

void WpgPainter::applyStyle(bool fill)
{
    // Any shape painted here means the page is no longer a lone bitmap.
    ++shapeCount_;
    painter_->setPen(pen_);
    painter_->setBrush(fill ? brush_ : QBrush(Qt::NoBrush));
}

void WpgPainter::drawRectangle(const librevenge::RVNGPropertyList& properties)
{
    if (!drawing())
        return;
    const QRectF rectangle(inches(properties, "svg:x"), inches(properties, "svg:y"), inches(properties, "svg:width"),
                           inches(properties, "svg:height"));
    QPainterPath outline;
    outline.addRect(rectangle);
    if (!charge(outline, true))
        return;
    applyStyle(true);
    painter_->drawRect(rectangle);
}

void WpgPainter::drawEllipse(const librevenge::RVNGPropertyList& properties)
{
    if (!drawing())
        return;
    const QPointF centre(inches(properties, "svg:cx"), inches(properties, "svg:cy"));
    QTransform placement;
    placement.translate(centre.x(), centre.y());
    // The rotation is applied with its sign reversed. The outline is placed before it is charged,
    // so the cost is measured in page pixels.
    if (const librevenge::RVNGProperty* rotate = properties["librevenge:rotate"])
        placement.rotate(-rotate->getDouble());
    const double rx = inches(properties, "svg:rx");
    const double ry = inches(properties, "svg:ry");
    QPainterPath outline;
    outline.addEllipse(QPointF(0, 0), rx, ry);
    if (!charge(placement.map(outline), true))
        return;
    applyStyle(true);
    painter_->save();
    // Combined with the painter's transform, and undone by restore().
    painter_->setTransform(placement, true);
    painter_->drawEllipse(QPointF(0, 0), rx, ry);
    painter_->restore();
}

void WpgPainter::drawPolygon(const librevenge::RVNGPropertyList& properties)
{
    if (!drawing())
        return;
    const QPolygonF polygon = points(properties);
    QPainterPath outline;
    outline.addPolygon(polygon);
    // Closed so that its edge rows and stroke length include the closing edge.
    outline.closeSubpath();
    if (!charge(outline, true))
        return;
    applyStyle(true);
    painter_->drawPolygon(polygon);
}

void WpgPainter::drawPolyline(const librevenge::RVNGPropertyList& properties)
{
    if (!drawing())
        return;
    const QPolygonF polyline = points(properties);
    QPainterPath outline;
    outline.addPolygon(polyline);
    if (!charge(outline, false))
        return;
    applyStyle(false);
    painter_->drawPolyline(polyline);
}

void WpgPainter::drawPath(const librevenge::RVNGPropertyList& properties)
{
    const librevenge::RVNGPropertyListVector* list = properties.child("svg:d");
    if (!drawing() || !list)
        return;
    QPainterPath path;
    for (unsigned long i = 0; i < list->count(); ++i) {
        const librevenge::RVNGPropertyList& step = (*list)[i];
        const QString action = text(step, "librevenge:path-action");
        const QPointF to(inches(step, "svg:x"), inches(step, "svg:y"));
        if (action == "M")
            path.moveTo(to);
        else if (action == "L")
            path.lineTo(to);
        else if (action == "C")
            path.cubicTo(QPointF(inches(step, "svg:x1"), inches(step, "svg:y1")),
                         QPointF(inches(step, "svg:x2"), inches(step, "svg:y2")), to);
        else if (action == "Q")
            path.quadTo(QPointF(inches(step, "svg:x1"), inches(step, "svg:y1")), to);
        else if (action == "Z")
            path.closeSubpath();
        else if (!action.isEmpty())
            path.lineTo(to);
    }
    // An open path is charged and drawn without fill.
    const bool closed = properties["librevenge:is-closed"] && properties["librevenge:is-closed"]->getInt();
    if (!charge(path, closed))
        return;
    applyStyle(closed);
    painter_->drawPath(path);
}

void WpgPainter::drawGraphicObject(const librevenge::RVNGPropertyList& properties)
{
    const librevenge::RVNGProperty* data = properties["office:binary-data"];
    if (!drawing() || !data)
        return;
    // The data arrives as text, which RVNGBinaryData turns back into the bitmap's bytes before
    // they are decoded as BMP.
    const librevenge::RVNGBinaryData binary(data->getStr());
    const QByteArrayView bytes(binary.getDataBuffer(), qsizetype(binary.size()));
    const DecodeResult bitmap = decodeImageAs(ImageFormat::Bmp, bytes);
    // A bitmap that fails to decode is skipped without being counted.
    if (bitmap.errorCode != kImageOk)
        return;
    // Counted before its cost is spent, so a bitmap that exhausts the budget still counts.
    // soleBitmap_ keeps the last bitmap decoded.
    ++bitmapCount_;
    soleBitmap_ = bitmap.image;
    const QRectF target(inches(properties, "svg:x"), inches(properties, "svg:y"), inches(properties, "svg:width"),
                        inches(properties, "svg:height"));
    const QRectF visible = target & QRectF(QPointF(0, 0), page_.size());
    // Charged by the visible area of the target rectangle, whatever the bitmap's own pixel size.
    if (!spend(kShapeCost + workUnits(visible.width() * visible.height() * kScaledPixelCost)))
        return;
    painter_->drawImage(target, bitmap.image);
}

} // namespace pixora::wpg
