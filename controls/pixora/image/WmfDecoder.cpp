#include "WmfDecoder.h"

#include "ByteReader.h"
#include "LargePicture.h"
#include "WmfPlayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pixora {

using wmf::WorkBudget;

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableHeaderBytes = 22;
constexpr qsizetype kStandardHeaderBytes = 18;
constexpr double kPixelsPerInch = 96.0;
// Without a placeable header, metafile units are taken as twips when the file sets its
// window, and as pixels when it draws in plain device units (in MM_TEXT a logical unit is a
// device pixel: positions and font heights alike).
constexpr double kPixelsPerTwip = kPixelsPerInch / 1440.0;
constexpr double kPixelsPerDeviceUnit = 1.0;
constexpr uint16_t kSetWindowExtFunction = 0x020C;
// Vector pictures scale without loss: one whose natural size is larger than this on a side
// is drawn smaller instead of filling memory with a picture no screen can show.
constexpr double kMaxSidePixels = 4096;

double fitScale(QSizeF size, double maxSidePixels = kMaxSidePixels)
{
    return std::min({1.0, maxSidePixels / std::max(size.width(), 1.0), maxSidePixels / std::max(size.height(), 1.0)});
}

// Where to map the frame so that a drawing that spills over its declared bounds (they are
// sometimes offset from the drawing) is moved, and if larger than the frame shrunk
// evenly, into it rather than cut off.
QRectF movedInside(const QRectF& frame, const QRectF& drawn)
{
    const double scale = std::min({1.0, frame.width() / drawn.width(), frame.height() / drawn.height()});
    const QRectF scaled(drawn.topLeft() * scale, drawn.size() * scale);
    const double dx = std::clamp(scaled.left(), 0.0, frame.width() - scaled.width()) - scaled.left();
    const double dy = std::clamp(scaled.top(), 0.0, frame.height() - scaled.height()) - scaled.top();
    return QRectF(dx, dy, frame.width() * scale, frame.height() * scale);
}

struct Header {
    bool placeable = false;
    QRectF bounds; // logical units, placeable files only
    int unitsPerInch = 0;
    int objectCount = 0;
    qsizetype recordsStart = 0;
};

bool readHeader(QByteArrayView data, Header& h)
{
    ByteReader in(data);
    if (in.u32() == kPlaceableKey) {
        h.placeable = true;
        in.skip(2); // handle
        const int16_t left = in.s16();
        const int16_t top = in.s16();
        const int16_t right = in.s16();
        const int16_t bottom = in.s16();
        h.unitsPerInch = in.u16();
        h.bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
        in.seek(kPlaceableHeaderBytes);
    } else {
        in.seek(0);
    }
    const uint16_t type = in.u16();
    const uint16_t headerWords = in.u16();
    const uint16_t version = in.u16();
    in.skip(4); // file size: often wrong, the records say where it ends
    h.objectCount = in.u16();
    in.skip(6);
    h.recordsStart = in.pos();
    return in.ok() && (type == 1 || type == 2) && headerWords == kStandardHeaderBytes / 2 &&
           (version == 0x0100 || version == 0x0300) && (!h.placeable || h.unitsPerInch > 0);
}

bool setsWindowExtent(QByteArrayView records)
{
    ByteReader in(records);
    while (in.remaining() >= 6) {
        const uint32_t words = in.u32();
        const uint16_t function = in.u16();
        if (function == kSetWindowExtFunction)
            return true;
        if (words < 3 || function == 0)
            return false;
        in.skip(qint64(words) * 2 - 6);
    }
    return false;
}

int errorFor(wmf::PlayResult result)
{
    return result == wmf::PlayResult::TooMuchWork ? kImageTooLarge : kImageUnreadable;
}

// Where the records draw, in device pixels: they are read once without drawing anything.
std::optional<QRectF> measure(QByteArrayView records, const wmf::Player::Setup& setup, WorkBudget& budget, int& error)
{
    wmf::Player measuring(setup, budget);
    const wmf::PlayResult result = measuring.play(records);
    if (result != wmf::PlayResult::Complete) {
        error = errorFor(result);
        return std::nullopt;
    }
    return measuring.drawnBounds();
}

// The size of the picture of a placeable metafile: its frame at 96 dpi, drawn smaller when larger than the cap.
QSize placeableSize(const Header& h)
{
    const QSizeF natural = h.bounds.size() * (kPixelsPerInch / h.unitsPerInch);
    const double scale = kPixelsPerInch / h.unitsPerInch * fitScale(natural);
    return QSize(int(std::ceil(std::abs(h.bounds.width()) * scale - 1e-6)),
                 int(std::ceil(std::abs(h.bounds.height()) * scale - 1e-6)));
}

DecodeResult render(QByteArrayView records, const wmf::Player::Setup& setup, QSize size, WorkBudget& budget)
{
    DecodeResult picture = allocatePicture(size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
    if (picture.errorCode != kImageOk)
        return picture;
    QImage& image = picture.image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    wmf::Player player(painter, setup, budget);
    const wmf::PlayResult result = player.play(records);
    painter.end();
    if (result != wmf::PlayResult::Complete)
        return decodeFailure(errorFor(result));
    return {image.convertToFormat(QImage::Format_ARGB32), kImageOk};
}

} // namespace

bool probeWmf(QByteArrayView data)
{
    Header h;
    return readHeader(data, h);
}

std::optional<DeclaredSize> declaredWmfSize(QByteArrayView data)
{
    Header h;
    if (!readHeader(data, h))
        return std::nullopt;
    if (h.placeable) {
        const QSize size = placeableSize(h);
        return DeclaredSize{size.width(), size.height()};
    }
    // A plain metafile declares no size: it is the extent of what it draws, within the cap.
    return DeclaredSize{qint64(kMaxSidePixels), qint64(kMaxSidePixels)};
}

DecodeResult decodeWmf(QByteArrayView data)
{
    Header h;
    if (!readHeader(data, h))
        return decodeFailure(kImageUnreadable);
    const QByteArrayView records = data.sliced(h.recordsStart);
    WorkBudget budget;
    int error = kImageOk;
    if (h.placeable) {
        const QSize size = placeableSize(h);
        const QRectF frame(QPointF(0, 0), size);
        // The declared bounds fill the frame, so a unit is the same size for shapes and font
        // heights alike: a drawing is not stretched to fill the frame, which would make it,
        // text included, larger than the header says.
        const std::optional<QRectF> drawn = measure(records, {frame, h.bounds, h.objectCount, {}}, budget, error);
        if (!drawn)
            return decodeFailure(error);
        const QRectF fitted = drawn->isEmpty() ? frame : movedInside(frame, *drawn);
        return render(records, {fitted, h.bounds, h.objectCount, {}}, size, budget);
    }

    // A plain metafile has no frame: its size is the extent of what it draws.
    const double unitScale = setsWindowExtent(records) ? kPixelsPerTwip : kPixelsPerDeviceUnit;
    const std::optional<QRectF> drawn = measure(records, {QRectF(), QRectF(), h.objectCount, unitScale}, budget, error);
    if (!drawn)
        return decodeFailure(error);
    // The drawing starts anywhere within a pixel, so covering it can take one pixel more.
    const double fit = fitScale(drawn->size(), kMaxSidePixels - 1);
    const double scale = unitScale * fit;
    const QRect area = QRectF(drawn->topLeft() * fit, drawn->size() * fit).toAlignedRect();
    if (area.isEmpty())
        return decodeFailure(kImageUnreadable);
    return render(records, {QRectF(-area.topLeft(), QSizeF(0, 0)), QRectF(), h.objectCount, scale}, area.size(),
                  budget);
}

} // namespace pixora
