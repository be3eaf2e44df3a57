#pragma once
#include <QBrush>
#include <QByteArrayView>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QTransform>

#include <functional>
#include <optional>
#include <variant>

namespace pixora {
class ByteReader;
}

namespace pixora::wmf {

// The graphics objects a metafile creates; palettes and pattern brushes only hold their slot.
struct PenObject { QPen pen; };
struct BrushObject { QBrush brush; };
struct FontObject { QFont font; int height = 0; int width = 0; int escapementTenths = 0; bool symbol = false; };
struct RegionObject { QList<QRect> logicalRects; };  // right and bottom edges exclusive
struct PlaceholderObject {};
using GraphicsObject = std::variant<std::monostate, PenObject, BrushObject, FontObject, RegionObject, PlaceholderObject>;

// The device context state that SaveDC/RestoreDC keep.
struct DeviceContext {
    int mapMode = 1;  // MM_TEXT
    QPointF windowOrigin{0, 0};
    QSizeF windowExtent{1, 1};
    QPointF position{0, 0};
    QPen pen{Qt::black, 0};
    QBrush brush{Qt::white};
    FontObject font;
    QColor textColour{Qt::black};
    QColor backgroundColour{Qt::white};
    bool opaqueBackground = true;
    int textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    std::optional<QRegion> clip;  // in device pixels
};

// Plays metafile records onto a painter. The window (logical coordinates) is mapped onto
// the frame rectangle in device pixels, or, with a fixed scale (plain metafiles), each
// logical unit is that many pixels from the frame's corner unless the mapping mode fixes
// the unit itself.
class Player {
public:
    Player(QPainter& painter, const QRectF& frame, const QRectF& initialWindow, int objectCount,
           std::optional<double> fixedScale = std::nullopt);

    // Plays the record stream; false when it is damaged or ends before its EOF record.
    bool play(QByteArrayView records);

    // Where text was drawn, in device pixels: recordings do not measure text themselves.
    QRectF textBounds() const { return textBounds_; }

private:
    void playRecord(uint16_t function, QByteArrayView params);
    void drawRecord(uint16_t function, ByteReader& in, QByteArrayView params);
    QTransform toDevice() const;
    QPointF point(int16_t x, int16_t y) const { return toDevice().map(QPointF(x, y)); }
    QRectF rect(int16_t left, int16_t top, int16_t right, int16_t bottom) const;
    double deviceScale() const;
    void applyState();
    void addObject(GraphicsObject object);
    void selectObject(int index);
    void deleteObject(int index);
    void drawText(QPointF logicalAt, const QByteArray& text, const QList<int16_t>& advances);
    void fillAndStroke(const std::function<void(QPainter&)>& shape);
    void drawBitmap(QByteArrayView dib, const QRectF& target, const QRectF& sourceRect);
    void intersectClip(const QRectF& deviceRect, bool exclude);
    void selectClipRegion(int index);

    QPainter& painter_;
    QRectF frame_;
    std::optional<double> fixedScale_;
    DeviceContext dc_;
    QList<DeviceContext> saved_;
    QList<GraphicsObject> objects_;
    QRectF textBounds_;
};

} // namespace pixora::wmf
