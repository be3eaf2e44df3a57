#include "WpgPainter.h"

#include "BmpDecoder.h"
#include "PixelBudget.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace pixora::wpg {

namespace {

constexpr double kPixelsPerInch = 96.0;

double inches(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property ? property->getDouble() * kPixelsPerInch : 0.0;
}

QString text(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property ? QString::fromUtf8(property->getStr().cstr()) : QString();
}

QColor colour(const librevenge::RVNGPropertyList& properties, const char* colourName, const char* opacityName)
{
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

} // namespace

WpgPainter::WpgPainter() = default;
WpgPainter::~WpgPainter() = default;

void WpgPainter::startPage(const librevenge::RVNGPropertyList& properties)
{
    // Only the first page is shown.
    if (pageSeen_)
        return;
    pageSeen_ = true;
    const double width = std::ceil(inches(properties, "svg:width") - 1e-6);
    const double height = std::ceil(inches(properties, "svg:height") - 1e-6);
    if (!(width < 1e9 && height < 1e9)) {
        errorCode_ = kImageTooLarge;
        return;
    }
    if (int code = checkPixelBudget(qint64(width), qint64(height)); code != kImageOk) {
        errorCode_ = code;
        return;
    }
    page_ = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (page_.isNull()) {
        errorCode_ = kImageMemoryError;
        return;
    }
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
        pen_.setWidthF(qMax(1.0, inches(properties, "svg:stroke-width")));
        if (stroke == "dash")
            pen_.setStyle(Qt::DashLine);
    }
    const QString fill = text(properties, "draw:fill");
    brush_ = fill == "none" || fill.isEmpty() ? QBrush(Qt::NoBrush)
                                              : QBrush(colour(properties, "draw:fill-color", "draw:opacity"));
}

void WpgPainter::applyStyle(bool fill)
{
    ++shapeCount_;
    painter_->setPen(pen_);
    painter_->setBrush(fill ? brush_ : QBrush(Qt::NoBrush));
}

void WpgPainter::drawRectangle(const librevenge::RVNGPropertyList& properties)
{
    if (!drawing())
        return;
    applyStyle(true);
    painter_->drawRect(QRectF(inches(properties, "svg:x"), inches(properties, "svg:y"), inches(properties, "svg:width"),
                              inches(properties, "svg:height")));
}

void WpgPainter::drawEllipse(const librevenge::RVNGPropertyList& properties)
{
    if (!drawing())
        return;
    applyStyle(true);
    const QPointF centre(inches(properties, "svg:cx"), inches(properties, "svg:cy"));
    painter_->save();
    painter_->translate(centre);
    if (const librevenge::RVNGProperty* rotate = properties["librevenge:rotate"])
        painter_->rotate(-rotate->getDouble());
    painter_->drawEllipse(QPointF(0, 0), inches(properties, "svg:rx"), inches(properties, "svg:ry"));
    painter_->restore();
}

void WpgPainter::drawPolygon(const librevenge::RVNGPropertyList& properties)
{
    if (!drawing())
        return;
    applyStyle(true);
    painter_->drawPolygon(points(properties));
}

void WpgPainter::drawPolyline(const librevenge::RVNGPropertyList& properties)
{
    if (!drawing())
        return;
    applyStyle(false);
    painter_->drawPolyline(points(properties));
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
    const bool closed = properties["librevenge:is-closed"] && properties["librevenge:is-closed"]->getInt();
    applyStyle(closed);
    painter_->drawPath(path);
}

void WpgPainter::drawGraphicObject(const librevenge::RVNGPropertyList& properties)
{
    const librevenge::RVNGProperty* data = properties["office:binary-data"];
    if (!drawing() || !data)
        return;
    const librevenge::RVNGBinaryData binary(data->getStr());
    const QByteArrayView bytes(binary.getDataBuffer(), qsizetype(binary.size()));
    const DecodeResult bitmap = decodeBmp(bytes);
    if (bitmap.errorCode != kImageOk)
        return;
    ++bitmapCount_;
    soleBitmap_ = bitmap.image;
    const QRectF target(inches(properties, "svg:x"), inches(properties, "svg:y"), inches(properties, "svg:width"),
                        inches(properties, "svg:height"));
    painter_->drawImage(target, bitmap.image);
}

} // namespace pixora::wpg
