/*
 * Runs the animated label on the event loop. Showing or enabling it enters Holding with a
 * zero-delay timer. Each timer shot starts a cycle that gives the effect animator a from and a to
 * picture and enters Revealing. The animator's finish returns the label to Holding with the hold
 * timer armed. phase_, blank_ and shownColor_ are shared by these steps and by paintEvent.
 */
#include "Textora.h"

#include "ColourValue.h"
#include "EffectAnimator.h"
#include "TextFit.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <algorithm>

namespace {

// Screen readers meet the control as static text named by its caption, as they would a label.
QAccessibleInterface* accessibleTextora(const QString& className, QObject* object)
{
    // Only widgets whose meta-object class name is Textora's get this interface; any other object
    // gets null.
    if (className == QLatin1String(Textora::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    return nullptr;
}

constexpr int kMinGrainPixels = 1;
constexpr int kMaxGrainPixels = 256;
constexpr int kMaxDelayMs = 255;

} // namespace

Textora::Textora(QWidget* parent) : QWidget(parent), animator_(new effects::EffectAnimator(this))
{
    // The static initialiser runs once per process, so the factory is installed by the first
    // control however many are made.
    static const bool accessibleInstalled = (QAccessible::installFactory(accessibleTextora), true);
    Q_UNUSED(accessibleInstalled);
    cycleTimer_.setSingleShot(true);
    connect(&cycleTimer_, &QTimer::timeout, this, &Textora::beginCycle);
    connect(animator_, &effects::EffectAnimator::frameChanged, this, qOverload<>(&QWidget::update));
    connect(animator_, &effects::EffectAnimator::finished, this, &Textora::revealFinished);
}

Textora::~Textora() = default;

void Textora::setCaption(const QString& caption)
{
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void Textora::setDisplayColor(qint32 colour)
{
    displayColor_ = colour;
    // A running display changes colour with its next cycle; a still one at once.
    if (phase_ == Phase::Idle) {
        shownColor_ = colour;
        update();
    }
}

// Out-of-range grains are pulled in, so 0 becomes 1 and 1000 becomes 256.
void Textora::setTransitionGrain(int grain) { transitionGrain_ = std::clamp(grain, kMinGrainPixels, kMaxGrainPixels); }

void Textora::setTransitionDelay(int delayMs) { transitionDelay_ = std::clamp(delayMs, 0, kMaxDelayMs); }

void Textora::setHoldTime(int holdMs) { holdTimeMs_ = std::max(holdMs, 0); }

void Textora::setAnimationEnabled(bool enabled)
{
    animationEnabled_ = enabled;
    startOrStop();
}

bool Textora::mayAnimate() const { return animationEnabled_ && isVisible(); }

void Textora::startOrStop()
{
    if (!mayAnimate()) {
        stop();
        return;
    }
    // A run already under way keeps its own timing.
    if (phase_ != Phase::Idle)
        return;
    // A new run starts from an empty box, so its first cycle shows the text coming on.
    blank_ = true;
    phase_ = Phase::Holding;
    // A zero delay runs the first cycle from the event loop rather than inside this call, so the
    // AnimationCycle handler never runs inside a setter or a show event.
    cycleTimer_.start(0);
    update();
}

void Textora::stop()
{
    if (phase_ == Phase::Idle)
        return;
    // Idle is set before the animator is finished, so revealFinished ignores any finished signal
    // that finishing raises.
    phase_ = Phase::Idle;
    cycleTimer_.stop();
    animator_->finishNow();
    blank_ = false;
    shownColor_ = displayColor_;
    update();
}

void Textora::beginCycle()
{
    emit AnimationCycle();
    // The host may have switched the animation off or hidden the control from its handler.
    if (!mayAnimate() || phase_ == Phase::Idle)
        return;
    // A handler that switched the animation off and on again has restarted the timer through
    // startOrStop; stopping it keeps a second cycle from starting over this one.
    cycleTimer_.stop();

    // The first cycle of a run starts from the bare background, and later cycles start from the
    // text in the colour still on screen.
    const QImage from = blank_ ? blankPicture() : textPicture(shownColor_);
    shownColor_ = displayColor_;
    blank_ = false;
    effects::EffectParams params;
    params.MainEffect = transitionEffect_;
    params.MainGrain = transitionGrain_;
    params.MainDelay = transitionDelay_;
    // Revealing is set before start, so a finished signal raised during start is still accepted.
    phase_ = Phase::Revealing;
    animator_->start(from, textPicture(shownColor_), params);
}

void Textora::revealFinished()
{
    // A finish that arrives after stop is ignored.
    if (phase_ != Phase::Revealing)
        return;
    phase_ = Phase::Holding;
    cycleTimer_.start(holdTimeMs_);
    update();
}

void Textora::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startOrStop();
}

void Textora::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stop();
}

void Textora::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A null frame falls through to drawing the text directly.
    if (phase_ == Phase::Revealing) {
        const QImage frame = animator_->currentFrame();
        if (!frame.isNull()) {
            painter.drawImage(QRectF(rect()), frame, QRectF(frame.rect()));
            return;
        }
    }
    painter.fillRect(rect(), backgroundColour());
    // Before a run's first cycle only the background shows, matching the blank picture the reveal
    // starts from.
    if (blank_)
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Same fitted font as textPicture, so the still text matches the effect's last frame.
    painter.setFont(shownFont());
    painter.setPen(platform::colourFromValue(shownColor_));
    painter.drawText(rect(), textora::kBoxTextFlags, caption_);
}

QFont Textora::shownFont() const { return textora::fittedFont(font(), caption_, size()); }

QColor Textora::backgroundColour() const { return palette().color(backgroundRole()); }

QImage Textora::textPicture(qint32 colour) const
{
    return textora::renderBoxText(caption_, shownFont(), platform::colourFromValue(colour), backgroundColour(), size(),
                                  devicePixelRatioF());
}

QImage Textora::blankPicture() const
{
    // Empty text gives the background alone, at the same size and pixel ratio as textPicture.
    return textora::renderBoxText(QString(), font(), Qt::black, backgroundColour(), size(), devicePixelRatioF());
}
