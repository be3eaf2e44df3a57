#include "Pixora.h"

#include "ColourValue.h"
#include "EffectReveal.h"
#include "FirstRowsView.h"
#include "Frame.h"
#include "LoadBesideWindow.h"
#include "NumberText.h"
#include "Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <cmath>

namespace {

QColor colour(qint32 value) { return platform::colourFromValue(value); }

int cropFromText(const QString& text)
{
    // Typed text: read leniently, and keep a number that cannot be a pixel position from wrapping around.
    const double value = platform::readNumber(text);
    if (value < 0)
        return -1;
    return value > 1e9 ? 1000000000 : int(value);
}

} // namespace

Pixora::Pixora(QWidget* parent) : QWidget(parent), reveal_(new EffectReveal(this)) { setMouseTracking(true); }

Pixora::~Pixora()
{
    // A handler that ran during a load deleted the control: the load's wait ends with it.
    if (runningLoad_)
        runningLoad_->abandon();
}

void Pixora::setFileName(const QString& fileName)
{
    // What the screen shows now is where an effect starts from.
    const bool reveal = effects_.EffectsEnabled && isVisible() && !fileName.isEmpty();
    const QImage before = reveal ? reveal_->screenBehind() : QImage();
    reveal_->stop();
    // A load still running below this call is superseded: its worker stops and its result is dropped.
    if (runningLoad_)
        runningLoad_->abandon();
    runningLoad_ = nullptr;
    const quint64 load = ++loadsStarted_;
    fileName_ = fileName;
    picture_ = QImage();
    shown_ = QImage();
    clearReadout();
    if (fileName.isEmpty()) {
        errorCode_ = 0;
        update();
        return;
    }
    pixora::LoadBesideWindow loading(fileName, load_);
    // Either may be deleted by a handler during the wait, with the window or apart.
    const QPointer<FirstRowsView> firstRows = startFirstRows(loading);
    const auto removeFirstRows = qScopeGuard([&firstRows] { delete firstRows.data(); });
    const QPointer<QWidget> window = this->window();
    window->installEventFilter(this);
    runningLoad_ = &loading;
    const QPointer<Pixora> alive(this);
    std::optional<pixora::DecodeResult> result = loading.run();
    if (!alive)
        return; // deleted by a handler during the wait
    if (window)
        window->removeEventFilter(this);
    if (runningLoad_ == &loading)
        runningLoad_ = nullptr;
    if (load != loadsStarted_)
        return; // a newer file name was set while this one loaded: its picture stands
    if (!result) {
        // Abandoned (the application quits, or the window closed): nothing loaded, and nothing failed.
        errorCode_ = 0;
        update();
        return;
    }
    errorCode_ = short(result->errorCode);
    if (result->errorCode == pixora::kImageOk) {
        picture_ = std::move(result->image);
        rebuildShownPicture();
        if (sizeMode_ == kSizeNatural)
            applyNaturalSize();
        if (reveal)
            revealWithEffects(before);
        else
            revealPending_ = !isVisible();
    }
    update();
}

bool Pixora::eventFilter(QObject* watched, QEvent* event)
{
    // The window closed during a load: nobody is left to see the picture, so the wait ends now.
    if (runningLoad_ && event->type() == QEvent::Hide && watched == window() && !window()->isVisible())
        runningLoad_->abandon();
    return QWidget::eventFilter(watched, event);
}

FirstRowsView* Pixora::startFirstRows(pixora::LoadBesideWindow& loading)
{
    // The rows are shown as the file holds them: only when nothing changes them before they are shown.
    const pixora::LoadSettings untouched;
    const bool shownAsDecoded = !load_.flip && !load_.reverse && load_.rotation == 0 && load_.cropX <= 0 &&
                                load_.cropY <= 0 && load_.paletteType == untouched.paletteType &&
                                !effects_.EffectsEnabled && !effects_.Transparent && showImage_;
    // A control hidden for the load (as the viewer does) shows them where it places a large picture:
    // from the top-left corner of the area it lies in, or stretched over all of it.
    QWidget* host = parentWidget() ? parentWidget() : isVisible() ? this : nullptr;
    if (!shownAsDecoded || !host || !host->isVisible())
        return nullptr;
    const int f = frameWidth();
    auto* view = new FirstRowsView(host, host->rect(), QPoint(f, f));
    const QPointer<FirstRowsView> shown(view);
    if (sizeMode_ == kSizeStretch) {
        // Stretched over the area, the top rows alone would be a strip: a reduced picture comes first.
        loading.showReducedFirst(host->size(), [shown](const QImage& reduced) {
            if (shown)
                shown->showStretched(reduced);
        });
    } else {
        loading.showFirstRows(host->size(), [shown](const QImage& rows) {
            if (shown)
                shown->showRows(rows);
        });
    }
    return view;
}

void Pixora::setSizeMode(int mode)
{
    sizeMode_ = mode;
    if (sizeMode_ == kSizeNatural)
        applyNaturalSize();
    update();
}

void Pixora::setShowImage(bool show)
{
    showImage_ = show;
    update();
}

qint32 Pixora::ImageWidthTwips() const
{
    return qint32(std::lround(naturalSize().width() * platform::twipsPerPixelX()));
}

qint32 Pixora::ImageHeightTwips() const
{
    return qint32(std::lround(naturalSize().height() * platform::twipsPerPixelY()));
}

void Pixora::setCropX(const QString& text) { load_.cropX = cropFromText(text); }
void Pixora::setCropY(const QString& text) { load_.cropY = cropFromText(text); }

#define PIXORA_FRAME_SETTER(name, field)                                                                               \
    void Pixora::name(decltype(FrameSettings::field) value)                                                            \
    {                                                                                                                  \
        frame_.field = value;                                                                                          \
        if (sizeMode_ == kSizeNatural)                                                                                 \
            applyNaturalSize();                                                                                        \
        update();                                                                                                      \
    }
PIXORA_FRAME_SETTER(setBorderWidth, borderWidth)
PIXORA_FRAME_SETTER(setBorderColor, borderColor)
PIXORA_FRAME_SETTER(setOuterBevelStyle, outerStyle)
PIXORA_FRAME_SETTER(setOuterBevelWidth, outerWidth)
PIXORA_FRAME_SETTER(setOuterBevelColor1, outerLight)
PIXORA_FRAME_SETTER(setOuterBevelColor2, outerShadow)
PIXORA_FRAME_SETTER(setInnerBevelStyle, innerStyle)
PIXORA_FRAME_SETTER(setInnerBevelWidth, innerWidth)
PIXORA_FRAME_SETTER(setInnerBevelColor1, innerLight)
PIXORA_FRAME_SETTER(setInnerBevelColor2, innerShadow)
#undef PIXORA_FRAME_SETTER

void Pixora::setTransparent(bool on)
{
    effects_.Transparent = on;
    rebuildShownPicture();
    update();
}

void Pixora::setTransparentColor(qint32 value)
{
    effects_.TransparentColor = value;
    rebuildShownPicture();
    update();
}

void Pixora::rebuildShownPicture()
{
    if (picture_.isNull() || !effects_.Transparent) {
        shown_ = picture_;
        return;
    }
    // Pixels of the transparent colour let whatever lies behind the control show through.
    shown_ = picture_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = colour(effects_.TransparentColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < shown_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
        for (int x = 0; x < shown_.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
}

pixora::FrameSettings Pixora::frameSettings() const
{
    pixora::FrameSettings f;
    f.outerStyle = frame_.outerStyle;
    f.outerWidth = frame_.outerWidth;
    f.outerLight = colour(frame_.outerLight).rgb();
    f.outerShadow = colour(frame_.outerShadow).rgb();
    f.borderWidth = frame_.borderWidth;
    f.borderColour = colour(frame_.borderColor).rgb();
    f.innerStyle = frame_.innerStyle;
    f.innerWidth = frame_.innerWidth;
    f.innerLight = colour(frame_.innerLight).rgb();
    f.innerShadow = colour(frame_.innerShadow).rgb();
    return f;
}

int Pixora::frameWidth() const { return pixora::frameThickness(frameSettings()); }

QSize Pixora::naturalSize() const
{
    if (picture_.isNull())
        return QSize(0, 0);
    const int f = 2 * frameWidth();
    return QSize(picture_.width() + f, picture_.height() + f);
}

void Pixora::applyNaturalSize()
{
    if (!picture_.isNull())
        resize(naturalSize());
}

QRect Pixora::pictureRect() const
{
    const int f = frameWidth();
    const QRect inner = rect().adjusted(f, f, -f, -f);
    if (sizeMode_ == kSizeNatural)
        return QRect(inner.topLeft(), picture_.size());
    return inner;
}

void Pixora::paintFramed(QPainter& painter, const QRect& target) const
{
    const QRect r = pixora::paintFrame(painter, target, frameSettings());
    if (r.isEmpty())
        return;
    if (sizeMode_ == kSizeTile) {
        // The picture itself as the brush: a pixmap copy of it would cost a whole picture on every paint.
        painter.setBrushOrigin(r.topLeft());
        painter.fillRect(r, QBrush(shown_));
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, sizeMode_ == kSizeStretch);
        painter.drawImage(r, shown_);
    }
}

QImage Pixora::framedPicture(QSize size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintFramed(painter, image.rect());
    return image;
}

QImage Pixora::renderedPicture(const QRect& area) const
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (shown_.isNull() || !showImage_)
        return image;
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    paintFramed(painter, rect());
    return image;
}

void Pixora::setVisible(bool visible)
{
    if (!visible) {
        reveal_->stop();
        QWidget::setVisible(false);
        return;
    }
    // Grab what lies behind before this control covers it: the effect starts from there.
    const bool reveal =
        revealPending_ && effects_.EffectsEnabled && !shown_.isNull() && !isVisible() && !size().isEmpty();
    const QImage before = reveal ? reveal_->screenBehind() : QImage();
    revealPending_ = false;
    QWidget::setVisible(true);
    if (reveal)
        revealWithEffects(before);
}

void Pixora::revealWithEffects(const QImage& from)
{
    const QRect area = reveal_->visibleArea();
    if (area.isEmpty())
        return;
    // The picture comes with its transparent colour already cut out, and the frame keeps all its colours.
    effects::EffectParams params = effects_;
    params.Transparent = false;
    reveal_->start(from, renderedPicture(area), area, params);
}

bool Pixora::effectRunning() const { return reveal_->isRunning(); }

int Pixora::CancelMode() const { return reveal_->cancelMode(); }

void Pixora::setCancelMode(int mode) { reveal_->setCancelMode(mode); }

void Pixora::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (reveal_->isRunning()) {
        reveal_->paintCurrentFrame(painter);
        return;
    }
    if (shown_.isNull() || !showImage_)
        return;
    paintFramed(painter, rect());
}

void Pixora::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QRect area = pictureRect();
    if (picture_.isNull() || !showImage_ || !area.contains(pos) || area.isEmpty()) {
        clearReadout();
    } else {
        int x = pos.x() - area.left();
        int y = pos.y() - area.top();
        if (sizeMode_ == kSizeStretch) {
            x = int(qint64(x) * picture_.width() / area.width());
            y = int(qint64(y) * picture_.height() / area.height());
        } else if (sizeMode_ == kSizeTile) {
            x %= picture_.width();
            y %= picture_.height();
        }
        x = std::clamp(x, 0, picture_.width() - 1);
        y = std::clamp(y, 0, picture_.height() - 1);
        const QRgb rgb = picture_.pixel(x, y);
        pixelX_ = short(x);
        pixelY_ = short(y);
        pixelColor_ = qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
    }
    int button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    if (event->buttons() & Qt::MiddleButton)
        button |= 4;
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    emit MouseMove(button, shift, pos.x(), pos.y());
}

void Pixora::clearReadout()
{
    pixelX_ = -1;
    pixelY_ = -1;
    pixelColor_ = -1;
}

void Pixora::setPrintDC(QPainter* painter)
{
    if (!painter || !painter->device() || shown_.isNull())
        return;
    const QPaintDevice* device = painter->device();
    auto toDeviceX = [&](qint32 twips) { return int(std::lround(twips * device->logicalDpiX() / 1440.0)); };
    auto toDeviceY = [&](qint32 twips) { return int(std::lround(twips * device->logicalDpiY() / 1440.0)); };
    const QRect target(toDeviceX(print_.left), toDeviceY(print_.top), toDeviceX(print_.width),
                       toDeviceY(print_.height));
    if (target.isEmpty())
        return;
    // The page gets the picture as the screen shows it, framed, scaled to the Print rectangle.
    const QImage page = framedPicture(size().isEmpty() ? naturalSize() : size());
    // Pixel for pixel: no smoothing, and no lossy compression on the way to the printer.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::LosslessImageRendering);
    painter->drawImage(target, page);
    painter->restore();
}

void Pixora::Refresh() { update(); }

void Pixora::Redraw() { repaint(); }
