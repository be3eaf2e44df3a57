#include "FirstRowsView.h"

#include <QPainter>
#include <QPaintEvent>

FirstRowsView::FirstRowsView(QWidget* host, const QRect& area, QPoint pictureOffset)
    : QWidget(host), pictureOffset_(pictureOffset)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing but the rows is painted: the window behind stays visible around them.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(area);
}

void FirstRowsView::showRows(const QImage& rows)
{
    // Only the rows that are new need painting.
    const int before = rows_.height();
    rows_ = rows;
    const QRect added(pictureOffset_.x(), pictureOffset_.y() + before, rows_.width(), rows_.height() - before);
    if (isHidden()) {
        raise();
        show();
    }
    update(added);
}

void FirstRowsView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(pictureOffset_, rows_);
}
