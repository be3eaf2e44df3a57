#pragma once
#include <QGroupBox>

// A 3-D frame: an etched rectangle with its caption set into the top edge; children are placed relative to the
// frame's top-left corner.
class Frame3D : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame3D(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
