/*
 * Implements the video control by forwarding each property either to a MediaController or to an
 * effects parameter block held in a private State, and by turning the controller's pictures into
 * what is painted. When the controller reports a new picture, showNewPicture turns it upright and
 * stores it as shownImage. It then either starts the animator from the previously composed view to
 * the new one, or ends any running effect. paintEvent draws the animator's frame while it runs,
 * otherwise the picture scaled into the destination rectangle. updateScreenSize tells the player
 * what size to convert pictures to, and runs again after each command, file change, resize and
 * geometry change.
 */
#include "Movra.h"

#include "EffectAnimator.h"
#include "EffectSettingsOf.h"
#include "MediaController.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <limits>

// Everything the control owns sits behind d. The controller and animator live and die with the
// widget, so the connections made to them in the constructor end with it.
struct Movra::State {
    movra::MediaController controller;
    effects::EffectAnimator animator;
    QImage shownImage; // the frame last handed to the screen, upright; the start of the next effect
    // Written only by the property setters and read only when showNewPicture starts an effect, so
    // a change applies from the next picture onward.
    effects::EffectParams effects;
};

namespace {
// Commands run to completion before the write returns; opening a large file or seeking far from
// a keyframe can take a moment, so the pointer says so meanwhile.
class BusyPointer {
public:
    // Qt keeps override cursors on a stack: each object pushes one wait cursor and its destructor
    // pops it, so nested commands restore the pointer in order. Copying is deleted so one push is
    // never popped twice.
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The controller works in qint64 while the properties are int. Out-of-range values saturate
// instead of wrapping, e.g. 3000000000 becomes 2147483647.
int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

// New pictures go through showNewPicture and animator frames only repaint. Geometry changes
// recompute the conversion size before repainting, and the controller may show or hide the whole
// widget.
Movra::Movra(QWidget* parent) : QWidget(parent), d(std::make_unique<State>())
{
    // paintPicture fills the whole rectangle with black before drawing, so Qt need not erase the
    // background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Video"));
    movra::MediaController& c = d->controller;
    connect(&c, &movra::MediaController::commandDone, this, &Movra::CommandDone);
    connect(&c, &movra::MediaController::pictureChanged, this, [this] { showNewPicture(); });
    connect(&d->animator, &effects::EffectAnimator::frameChanged, this, qOverload<>(&QWidget::update));
    connect(&c, &movra::MediaController::geometryChanged, this, [this] {
        updateScreenSize();
        update();
    });
    connect(&c, &movra::MediaController::visibilityRequested, this, &QWidget::setVisible);
}

Movra::~Movra() = default;

int Movra::Command() const { return d->controller.lastCode(); }
void Movra::setCommand(int code)
{
    // The cursor stays up until setCommand returns, including the screen-size update after the
    // command.
    BusyPointer busy;
    d->controller.runCode(code);
    updateScreenSize(); // an open changes it, before its first picture is converted
}
QString Movra::CommandString() const { return d->controller.lastString(); }
void Movra::setCommandString(const QString& command)
{
    BusyPointer busy;
    // Unlike setCommand, the string path hands the controller the current widget size before the
    // command runs.
    d->controller.setViewSize(size());
    // A "wait" ends early when the window closes meanwhile; a handler may free this control or its window.
    const QPointer<QWidget> window = this->window();
    // The window filter lives only for the duration of this call, so eventFilter can abandon a
    // wait when the window is hidden.
    window->installEventFilter(this);
    const QPointer<Movra> alive(this);
    d->controller.runString(command);
    // If the control was destroyed during the command, none of its members may be touched, not
    // even to remove the filter.
    if (!alive)
        return;
    // The window may have gone while this control survived; then there is no filter left to
    // remove.
    if (window)
        window->removeEventFilter(this);
    updateScreenSize();
}

// Only a Hide of the control's own top-level window that actually leaves it invisible abandons the
// wait. Every event still goes on to the base filter, so nothing is swallowed.
bool Movra::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == window() && !window()->isVisible())
        d->controller.abandonWait();
    return QWidget::eventFilter(watched, event);
}
QString Movra::FileName() const { return d->controller.fileName(); }
void Movra::setFileName(const QString& path)
{
    BusyPointer busy;
    d->controller.setFileName(path);
    updateScreenSize();
}
int Movra::DeviceType() const { return d->controller.deviceType(); }
void Movra::setDeviceType(int type) { d->controller.setDeviceType(type); }
QString Movra::Mode() const { return d->controller.mode(); }
// Position, StartPosition, Length, From and To all pass through clampToInt on the way out.
int Movra::Position() const { return clampToInt(d->controller.position()); }
int Movra::StartPosition() const { return clampToInt(d->controller.startPosition()); }
int Movra::Length() const { return clampToInt(d->controller.length()); }
QString Movra::ReturnString() const { return d->controller.returnString(); }
int Movra::ErrorCode() const { return d->controller.errorCode(); }
QString Movra::ErrorMessage() const { return d->controller.errorMessage(); }
int Movra::NotifyValue() const { return d->controller.notifyValue(); }
int Movra::From() const { return clampToInt(d->controller.from()); }
void Movra::setFrom(int position) { d->controller.setFrom(position); }
int Movra::To() const { return clampToInt(d->controller.to()); }
void Movra::setTo(int position) { d->controller.setTo(position); }
int Movra::TimeFormat() const { return d->controller.timeFormat(); }
void Movra::setTimeFormat(int format) { d->controller.setTimeFormat(format); }
bool Movra::Notify() const { return d->controller.notify(); }
void Movra::setNotify(bool on) { d->controller.setNotify(on); }
bool Movra::AutoPlay() const { return d->controller.autoPlay(); }
void Movra::setAutoPlay(bool on) { d->controller.setAutoPlay(on); }
bool Movra::Repeat() const { return d->controller.repeat(); }
void Movra::setRepeat(bool on) { d->controller.setRepeat(on); }
bool Movra::Mute() const { return d->controller.mute(); }
void Movra::setMute(bool on) { d->controller.setMute(on); }
// Stored with the effect settings, but it is also the switch showNewPicture checks before
// animating.
bool Movra::EffectsEnabled() const { return d->effects.EffectsEnabled; }
void Movra::setEffectsEnabled(bool on) { d->effects.EffectsEnabled = on; }
int Movra::Speed() const { return d->controller.speed(); }
void Movra::setSpeed(int speed) { d->controller.setSpeed(speed); }
int Movra::WaveVolume() const { return d->controller.waveVolume(); }
void Movra::setWaveVolume(int volume) { d->controller.setWaveVolume(volume); }

int Movra::MainEffect() const { return d->effects.MainEffect; }
void Movra::setMainEffect(int effect) { d->effects.MainEffect = effect; }
int Movra::MainGrain() const { return d->effects.MainGrain; }
void Movra::setMainGrain(int grain) { d->effects.MainGrain = grain; }
int Movra::MainDelay() const { return d->effects.MainDelay; }
void Movra::setMainDelay(int delay) { d->effects.MainDelay = delay; }
bool Movra::TransitionEnabled() const { return d->effects.TransitionEnabled; }
void Movra::setTransitionEnabled(bool on) { d->effects.TransitionEnabled = on; }
int Movra::TransitionEffect() const { return d->effects.TransitionEffect; }
void Movra::setTransitionEffect(int effect) { d->effects.TransitionEffect = effect; }
int Movra::TransitionGrain() const { return d->effects.TransitionGrain; }
void Movra::setTransitionGrain(int grain) { d->effects.TransitionGrain = grain; }
int Movra::TransitionDelay() const { return d->effects.TransitionDelay; }
void Movra::setTransitionDelay(int delay) { d->effects.TransitionDelay = delay; }
int Movra::TransitionStyle() const { return d->effects.TransitionStyle; }
void Movra::setTransitionStyle(int style) { d->effects.TransitionStyle = style; }
qint32 Movra::TransitionBackColor() const { return d->effects.TransitionBackColor; }
void Movra::setTransitionBackColor(qint32 colour) { d->effects.TransitionBackColor = colour; }
qint32 Movra::TransitionForeColor() const { return d->effects.TransitionForeColor; }
void Movra::setTransitionForeColor(qint32 colour) { d->effects.TransitionForeColor = colour; }
int Movra::DissolveMode() const { return d->effects.DissolveMode; }
void Movra::setDissolveMode(int mode) { d->effects.DissolveMode = mode; }
int Movra::DissolveEffect1() const { return d->effects.DissolveEffect1; }
void Movra::setDissolveEffect1(int effect) { d->effects.DissolveEffect1 = effect; }
int Movra::DissolveEffect2() const { return d->effects.DissolveEffect2; }
void Movra::setDissolveEffect2(int effect) { d->effects.DissolveEffect2 = effect; }
int Movra::DissolveEffect3() const { return d->effects.DissolveEffect3; }
void Movra::setDissolveEffect3(int effect) { d->effects.DissolveEffect3 = effect; }
bool Movra::WandEnabled() const { return d->effects.WandEnabled; }
void Movra::setWandEnabled(bool on) { d->effects.WandEnabled = on; }
int Movra::WandWidth() const { return d->effects.WandWidth; }
void Movra::setWandWidth(int width) { d->effects.WandWidth = width; }
qint32 Movra::WandColor() const { return d->effects.WandColor; }
void Movra::setWandColor(qint32 colour) { d->effects.WandColor = colour; }

QImage Movra::shownFrame() const { return d->controller.player().currentImage(); }

// shownImage is returned only while the player still holds a screen image. Once the player drops
// its picture the stale upright copy is not painted, and the null result makes paintPicture draw
// black only.
QImage Movra::paintedFrame() const { return d->controller.player().screenImage().isNull() ? QImage() : d->shownImage; }

bool Movra::waitForPicture(int timeoutMs) { return d->controller.player().waitForPicture(timeoutMs); }

// Pictures are converted on the decoder's thread at the size they are painted at, so painting a
// frame, even of a 4K file, is a plain copy; only a change of size since it was converted scales.
void Movra::updateScreenSize()
{
    const movra::MediaController& c = d->controller;
    const movra::MediaInfo& info = c.player().info();
    const QRect source = c.sourceRect();
    const QRect destination = c.destinationIn(size());
    // wanted stays an invalid QSize, meaning no conversion size, when the source or destination is
    // empty or when scaling would not shrink the picture.
    QSize wanted;
    if (!source.isEmpty() && !destination.isEmpty()) {
        // The factors come from the source rectangle but apply to the whole stored picture. E.g. a
        // 1920x1080 file with a full source shown in 960x540 gives sx = sy = 0.5 and wanted
        // 960x540.
        const double sx = double(destination.width()) / source.width();
        const double sy = double(destination.height()) / source.height();
        // A picture turned 90 or 270 degrees has its stored width along the screen's height, so
        // width takes sy. E.g. stored 1920x1080, source 1080x1920, destination 270x960: sx = 0.25,
        // sy = 0.5, wanted 960x270, which is 270x960 once turned.
        const bool turned = info.rotationDegrees == 90 || info.rotationDegrees == 270;
        wanted = turned ? QSize(qRound(info.width * sy), qRound(info.height * sx))
                        : QSize(qRound(info.width * sx), qRound(info.height * sy));
        // Enlarging is left to the painter: the decoder's pictures never grow past their own size.
        if (wanted.width() >= info.width || wanted.height() >= info.height)
            wanted = QSize();
    }
    // Changing the size affects pictures converted from now on; the picture already held keeps its
    // size until the next one.
    d->controller.player().setScreenSize(wanted);
}

void Movra::resizeEvent(QResizeEvent*) { updateScreenSize(); }

// The picture as the control shows it: black around the video frame, which is turned as the
// file asks and scaled into the destination rectangle.
void Movra::paintPicture(QPainter& painter, const QImage& upright) const
{
    painter.fillRect(rect(), Qt::black);
    if (upright.isNull())
        return;
    const movra::MediaController& c = d->controller;
    // The source rectangle is in the file's picture size; the picture may come scaled.
    const QSize display = c.displaySize();
    const QRectF source = c.sourceRect();
    // The factors map the file's display size onto the picture actually held. E.g. a 1920x1080
    // display with a 960x540 picture gives 0.5, so source (0,0,1920,1080) becomes (0,0,960,540). A
    // zero display dimension keeps factor 1.
    const double sx = display.width() > 0 ? double(upright.width()) / display.width() : 1.0;
    const double sy = display.height() > 0 ? double(upright.height()) / display.height() : 1.0;
    const QRectF scaledSource(source.x() * sx, source.y() * sy, source.width() * sx, source.height() * sy);
    // Whatever scaling remains, any enlargement or a size change since conversion, is filtered
    // rather than drawn nearest-pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(c.destinationIn(size())), upright, scaledSource);
}

// Renders the full widget view, black border included, into an opaque image of the widget's size.
// These images are the start and end frames an effect blends between.
QImage Movra::composedPicture(const QImage& upright) const
{
    QImage picture(size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    paintPicture(painter, upright);
    return picture;
}

void Movra::showNewPicture()
{
    const movra::Player& player = d->controller.player();
    // Captured before shownImage is replaced, so the effect starts from what was on screen.
    const QImage previous = d->shownImage;
    const int turn = player.info().rotationDegrees;
    const QImage& screen = player.screenImage();
    // Rotation by the file's degrees makes the picture upright; a null screen image stays null and
    // skips the transform.
    d->shownImage = turn == 0 || screen.isNull() ? screen : screen.transformed(QTransform().rotate(turn));
    // The effects show the first picture after an open, a seek or a cue; moving pictures are
    // never held up by them.
    if (d->effects.EffectsEnabled && !player.isPlaying() && !d->shownImage.isNull() && !size().isEmpty())
        d->animator.start(composedPicture(previous), composedPicture(d->shownImage), d->effects);
    else
        d->animator.finishNow();
    update();
}

// A running effect's frame is drawn at the origin unscaled, since it was composed at the widget
// size; otherwise the picture is painted fresh.
void Movra::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (d->animator.isRunning())
        painter.drawImage(0, 0, d->animator.currentFrame());
    else
        paintPicture(painter, paintedFrame());
}
