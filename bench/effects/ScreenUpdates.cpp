/*
 * Measures how often the image control repaints while its display effects run in a screen-sized
 * window. watchEffectsOnScreen saves two gradient pictures as BMP files in a temporary folder and
 * shows the first with effects off. It then turns effects on and loads the two files by turns, so
 * each load reveals a picture that differs from the one shown. Each load goes through watch(),
 * which counts Paint events and measures elapsed and processor time until the effect ends or time
 * runs out.
 */
#include "ScreenUpdates.h"

#include "EffectFrames.h"
#include "EffectReveal.h"
#include "Pixora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <ctime>

namespace {

// Cut off here, a slow effect still yields a repaint rate over the part watched, with finished
// left false.
constexpr qint64 kWatchMs = 500; // a long effect is watched this long at grain 16
constexpr qint64 kWipeWatchMs = 120'000;

// Counts Paint events reaching the objects it filters and lets each one through unchanged.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

double processorSeconds()
{
    timespec now{};
    // Processor time of the whole process, every thread included, so work done on other threads
    // during an effect counts too.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

QImage picture(QSize size, QColor a, QColor b)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Loads `path` into the control, whose effect settings are set, and counts the repaints until the effect ends
// or `watchMs` have passed.
ScreenRun watch(Pixora& control, const QString& path, qint64 watchMs)
{
    PaintCounter counter;
    control.setFileName(path);
    // Installed after setFileName returns, so only paints delivered from then on are counted.
    control.installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = processorSeconds();
    // WaitForMoreEvents sleeps until something arrives, so the loop does not spin; the clock is
    // checked only between batches, so a watch can run a little past watchMs.
    while (control.effectRunning() && clock.elapsed() < watchMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ScreenRun run;
    run.finished = !control.effectRunning();
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.cpuSeconds = processorSeconds() - cpuStart;
    control.findChild<EffectReveal*>()->stop();
    // Events queued by stopping are handled while the filter is still installed, so their paints
    // count in this run.
    QCoreApplication::processEvents();
    control.removeEventFilter(&counter);
    run.paints = counter.paints;
    return run;
}

} // namespace

ScreenFigures watchEffectsOnScreen(QSize screen)
{
    QTemporaryDir folder;
    const QString paths[2] = {folder.filePath("a.bmp"), folder.filePath("b.bmp")};
    picture(screen, Qt::darkBlue, Qt::yellow).save(paths[0]);
    picture(screen, Qt::red, Qt::cyan).save(paths[1]);

    QWidget window;
    window.resize(screen);
    auto* control = new Pixora(&window);
    control->setSizeMode(Pixora::kSizeNatural);
    window.show();
    control->setFileName(paths[0]);
    // The first picture is shown before effects are enabled, so its load runs no effect.
    QCoreApplication::processEvents();
    control->setEffectsEnabled(true);
    // Indexes the file to load next: it starts at 1 because a.bmp is shown first, and it flips
    // after each watch.
    int next = 1;

    ScreenFigures figures;
    control->setMainEffect(1);
    control->setMainGrain(1);
    control->setMainDelay(0);
    figures.wipe = watch(*control, paths[next], kWipeWatchMs);
    figures.wipe.effect = 1;
    next ^= 1;

    control->setMainGrain(16);
    control->setMainDelay(4);
    for (int effect = 0; effect < effects::kEffectCount; ++effect) {
        if (effects::stepCount(effect, screen, 16) == 0)
            continue;
        control->setMainEffect(effect);
        ScreenRun run = watch(*control, paths[next], kWatchMs);
        run.effect = effect;
        figures.effects.push_back(run);
        next ^= 1;
    }
    return figures;
}
