/*
 * An overlay for a loading picture: showRows repaints only rows added since the last call, while
 * showStretched switches to drawing a reduced image scaled into the area inset by the margin, and
 * stays there.
 */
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
    // E.g. 40 rows shown before and 100 now: the rect starts 40 rows below pictureOffset and is 60
    // rows tall.
    const QRect added(pictureOffset_.x(), pictureOffset_.y() + before, rows_.width(), rows_.height() - before);
    // Raised on first showing so it sits above siblings painted over the same area.
    if (isHidden()) {
        raise();
        show();
    }
    update(added);
}

void FirstRowsView::showStretched(const QImage& reduced)
{
    rows_ = reduced;
    stretched_ = true;
    raise();
    show();
    update();
}

void FirstRowsView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (stretched_) {
        const QPoint margin = pictureOffset_;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect().adjusted(margin.x(), margin.y(), -margin.x(), -margin.y()), rows_);
    } else {
        painter.drawImage(pictureOffset_, rows_);
    }
}
