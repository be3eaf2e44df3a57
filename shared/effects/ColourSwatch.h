#pragma once
#include <QLabel>

// An opaque label without text showing one colour; a click on it is its notification.
class ColourSwatch : public QLabel {
    Q_OBJECT
public:
    // `name` is what screen readers announce, since the swatch shows no text.
    ColourSwatch(const QString& name, QWidget* parent);
    // Paints the swatch with a colour given as red + 256 × green + 65536 × blue.
    void paintColour(qint32 value);
    qint32 colourValue() const { return value_; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qint32 value_ = 0;
};
