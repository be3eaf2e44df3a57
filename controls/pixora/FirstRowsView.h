#pragma once
#include <QImage>
#include <QWidget>

// What the window shows of a picture while it is still loading: its top-left corner as the rows come,
// where the control will show it at natural size, or the whole picture reduced, stretched over the area
// as the control will stretch it. It covers the area the picture will be placed in and lets the pointer
// through; the control removes it when the load ends.
class FirstRowsView : public QWidget {
    Q_OBJECT
public:
    // Covers area (in host's coordinates), the picture's corner drawn at pictureOffset inside it.
    FirstRowsView(QWidget* host, const QRect& area, QPoint pictureOffset);

    void showRows(const QImage& rows);
    // Shows `reduced` stretched over the area inside the margin of pictureOffset.
    void showStretched(const QImage& reduced);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint pictureOffset_;
    QImage rows_;
    bool stretched_ = false;
};
