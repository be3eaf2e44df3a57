/*
 * Paints the logo into a fixed 162×125 image with one QPainter, in order: a vertical gradient
 * plate, light top and left edges with dark bottom and right ones for a raised bevel, a ray into a
 * translucent prism, five coloured rays fanning out of it, then the name.
 */
#include "Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QImage drawLogo()
{
    // The size of the About window's logo box at the standard 15 twips per pixel, so it shows undistorted.
    const QSize size(162, 125);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient plate(0, 0, 0, size.height());
    plate.setColorAt(0, QColor(40, 70, 160));
    plate.setColorAt(1, QColor(10, 25, 80));
    painter.fillRect(image.rect(), plate);
    painter.setPen(QPen(QColor(150, 180, 255), 2));
    painter.drawLine(1, 1, size.width() - 2, 1);
    painter.drawLine(1, 1, 1, size.height() - 2);
    painter.setPen(QPen(QColor(5, 10, 40), 2));
    painter.drawLine(size.width() - 1, 1, size.width() - 1, size.height() - 1);
    painter.drawLine(1, size.height() - 1, size.width() - 1, size.height() - 1);

    // A prism splitting a ray into colours: the mark of a display suite.
    QPainterPath prism;
    prism.moveTo(70, 12);
    prism.lineTo(98, 64);
    prism.lineTo(42, 64);
    prism.closeSubpath();
    painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
    // The incoming ray is drawn before the prism, so the prism's translucent fill lies over its
    // end.
    painter.drawLine(14, 50, 62, 40);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawPath(prism);
    const QColor rays[] = {Qt::red, QColor(255, 160, 0), Qt::yellow, Qt::green, QColor(60, 120, 255)};
    for (int i = 0; i < 5; ++i) {
        painter.setPen(QPen(rays[i], 2));
        // All rays leave one point on the prism's right side and end 7 pixels apart, from y 28 for
        // red to y 56 for blue.
        painter.drawLine(84, 40, 148, 28 + i * 7);
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    const QRect name(0, 70, size.width(), 48);
    painter.setPen(QColor(0, 0, 30));
    // The dark copy, 2 pixels down and right, goes first so the gold text covers it and it shows
    // as a shadow.
    painter.drawText(name.translated(2, 2), Qt::AlignCenter, QStringLiteral("Lumora"));
    painter.setPen(QColor(255, 230, 120));
    painter.drawText(name, Qt::AlignCenter, QStringLiteral("Lumora"));
    return image;
}
