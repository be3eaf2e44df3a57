#include "Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QImage drawLogo()
{
    const QSize size(240, 96);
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
    prism.moveTo(48, 18);
    prism.lineTo(78, 74);
    prism.lineTo(18, 74);
    prism.closeSubpath();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawPath(prism);
    const QColor rays[] = {Qt::red, QColor(255, 160, 0), Qt::yellow, Qt::green, QColor(60, 120, 255)};
    for (int i = 0; i < 5; ++i) {
        painter.setPen(QPen(rays[i], 2));
        painter.drawLine(62, 48, 92, 34 + i * 6);
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 30));
    painter.drawText(QRect(98, 22, 140, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lumora"));
    painter.setPen(QColor(255, 230, 120));
    painter.drawText(QRect(96, 20, 140, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lumora"));
    return image;
}
