#include "TextFit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace textora {
namespace {

constexpr double kShrinkStepPoints = 0.5;
constexpr double kInchesPerMetre = 1.0 / 0.0254;
constexpr double kFallbackDpi = 96.0;

bool fits(const QFont& font, const QString& text, QSize box)
{
    const QFontMetricsF metrics(font);
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, box.width(), 1e6), kBoxTextFlags, text);
    return needed.height() <= box.height() && needed.width() <= box.width();
}

} // namespace

QFont fittedFont(const QFont& font, const QString& text, QSize box)
{
    QFont fitted = font;
    if (box.isEmpty() || text.isEmpty())
        return fitted;
    // Pixel-sized fonts do not follow the DPI; turn them into points so shrinking works in one unit.
    double points = fitted.pointSizeF() > 0 ? fitted.pointSizeF() : QFontInfo(fitted).pointSizeF();
    fitted.setPointSizeF(points);
    while (!fits(fitted, text, box) && points - kShrinkStepPoints >= kMinimumPointSize) {
        points -= kShrinkStepPoints;
        fitted.setPointSizeF(points);
    }
    return fitted;
}

QImage renderBoxText(const QString& text, const QFont& font, const QColor& colour, const QColor& background, QSize box,
                     qreal devicePixelRatio)
{
    const QSize pixels(int(std::ceil(box.width() * devicePixelRatio)), int(std::ceil(box.height() * devicePixelRatio)));
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // Fonts are sized in points, which a picture turns into pixels at its own resolution: give it the screen's,
    // so the text comes out the size it was measured at.
    const QScreen* screen = QGuiApplication::primaryScreen();
    image.setDotsPerMeterX(qRound((screen ? screen->logicalDotsPerInchX() : kFallbackDpi) * kInchesPerMetre));
    image.setDotsPerMeterY(qRound((screen ? screen->logicalDotsPerInchY() : kFallbackDpi) * kInchesPerMetre));
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(box)), kBoxTextFlags, text);
    return image;
}

} // namespace textora
