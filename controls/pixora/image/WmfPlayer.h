#pragma once
#include <QBrush>
#include <QByteArrayView>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QSet>
#include <QTransform>

#include <functional>
#include <optional>
#include <queue>
#include <variant>

namespace pixora {
class ByteReader;
}

namespace pixora::wmf {

// The graphics objects a metafile creates; palettes and pattern brushes only hold their slot.
struct PenObject {
    QPen pen;
};
struct BrushObject {
    QBrush brush;
};
struct FontObject {
    QFont font;
    int height = 0;
    int width = 0;
    int escapementTenths = 0;
    bool symbol = false;
};
struct RegionObject {
    QList<QRect> logicalRects; // right and bottom edges exclusive
    // The region on the device as last selected: selecting it again under the same mapping
    // costs nothing.
    QTransform cachedMapping;
    std::optional<QRegion> cachedDeviceRegion;
};
struct PlaceholderObject {};
using GraphicsObject =
    std::variant<std::monostate, PenObject, BrushObject, FontObject, RegionObject, PlaceholderObject>;

// The device context state that SaveDC/RestoreDC keep.
struct DeviceContext {
    int mapMode = 1; // MM_TEXT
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
    std::optional<QRegion> clip; // in device pixels
    quint64 clipId = 0;          // changes whenever clip does, so the painter is told only then
};

// How much work one metafile may cost, in units of about a nanosecond: what a small file
// can ask for (huge bitmaps, thousands of full-picture fills, ever finer clip regions) is far
// more than any real picture needs, and is refused rather than worked through.
class WorkBudget {
public:
    // About four seconds of painting, some ninety times what the largest real picture we know
    // needs.
    static constexpr qint64 kUnits = qint64(1) << 32;

    // False, from then on, once the whole budget is spent.
    bool spend(qint64 units)
    {
        left_ -= std::max<qint64>(units, 0);
        return left_ >= 0;
    }
    void spendAll() { left_ = -1; }
    bool exhausted() const { return left_ < 0; }
    qint64 spent() const { return kUnits - left_; }

private:
    qint64 left_ = kUnits;
};

enum class PlayResult {
    Complete,
    Damaged,     // the records break off or are malformed
    TooMuchWork, // the work budget ran out
};

// Plays metafile records onto a painter, or, without one, only finds where they draw. The
// window (logical coordinates) is mapped onto the frame rectangle in device pixels, or, with
// a fixed scale (plain metafiles), each logical unit is that many pixels from the frame's
// corner unless the mapping mode fixes the unit itself.
class Player {
public:
    struct Setup {
        QRectF frame;
        QRectF initialWindow;
        int objectCount = 0;
        std::optional<double> fixedScale;
    };
    // Measures: draws nothing, gathers drawnBounds().
    Player(const Setup& setup, WorkBudget& budget);
    // Draws onto the painter, whose device is the whole picture.
    Player(QPainter& painter, const Setup& setup, WorkBudget& budget);

    PlayResult play(QByteArrayView records);

    // Where the records drew, in device pixels, as far as the clip let them.
    QRectF drawnBounds() const { return drawnBounds_; }

private:
    void playRecord(uint16_t function, QByteArrayView params);
    void drawRecord(uint16_t function, ByteReader& in, QByteArrayView params);
    QTransform toDevice() const;
    QPointF point(int16_t x, int16_t y) const { return toDevice().map(QPointF(x, y)); }
    QRectF rect(int16_t left, int16_t top, int16_t right, int16_t bottom) const;
    double deviceScale() const;
    double devicePenWidth() const;
    void applyState();
    void addObject(GraphicsObject object);
    void selectObject(int index);
    void deleteObject(int index);
    // advances: two bytes for each character, or none.
    void drawText(QPointF logicalAt, const QByteArray& text, QByteArrayView advances);
    // The face for a font record, matched once per name and style and charged when new.
    QFont matchedFont(const QString& family, bool symbolCharset, bool bold, bool italic);
    // Charges loading the font at its size when it is new; false once the budget is spent.
    bool chargeFontSize(const QFont& font);
    void drawBitmap(QByteArrayView dib, const QRectF& target, const QRectF& sourceRect);
    std::optional<QImage> decodeBitmap(QByteArrayView dib);
    void intersectClip(const QRectF& deviceRect, bool exclude);
    void selectClipRegion(int index);
    void setClip(std::optional<QRegion> clip);

    // One drawing: bounds is where it may put ink (before clipping), cost the work beyond
    // the pixels it covers (outlines, edges, glyphs), filled whether it covers all of bounds.
    // Only what the clip and the picture let through is painted and counted.
    void draw(const QRectF& bounds, qint64 cost, bool filled, const std::function<void(QPainter&)>& paint);
    // Fills with the brush and strokes with the pen, as shapes are drawn; fillCost is the work
    // of filling beyond the pixels covered.
    void fillAndStroke(const QRectF& bounds, double strokeLength, qint64 fillCost,
                       const std::function<void(QPainter&)>& shape);
    qint64 strokeCost(double length) const;

    QPainter* painter_ = nullptr; // none while measuring
    QRectF frame_;
    QRectF canvas_; // everything that can be seen, in device pixels
    std::optional<double> fixedScale_;
    WorkBudget& budget_;
    DeviceContext dc_;
    QList<DeviceContext> saved_;
    QList<GraphicsObject> objects_;
    // Free slots below the first never used one, lowest first: a new object takes the lowest.
    std::priority_queue<int, std::vector<int>, std::greater<int>> freedSlots_;
    int firstUnusedSlot_ = 0;
    quint64 appliedClipId_ = ~quint64(0);
    quint64 lastClipId_ = 0;
    QRectF drawnBounds_;
    QHash<QString, QFont> matchedFonts_;
    QSet<QString> fontSizesUsed_;
};

} // namespace pixora::wmf
