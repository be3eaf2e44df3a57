/*
 * Tests effects::EffectAnimator through its frameChanged and finished signals. A run starts on the
 * old picture and ends on the new one while the event loop runs. Further checks cover finishNow, a
 * second start during a run, delays outside their range, an effect number that completes inside
 * start, and a transparent colour. filled makes a solid 64×40 picture. slowWipe sets a main effect
 * with grain 1 and delay 255, so a run is still going after a short wait.
 */
#include "EffectAnimator.h"
#include "EffectFrames.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <limits>

namespace {

QImage filled(QColor colour, QSize size = QSize(64, 40))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

effects::EffectParams slowWipe()
{
    effects::EffectParams params;
    params.MainEffect = 1;
    params.MainGrain = 1;
    params.MainDelay = 255;
    return params;
}

} // namespace

class EffectAnimatorTest : public QObject {
    Q_OBJECT
private slots:
    void runsToTheNewPictureOnTheEventLoop()
    {
        effects::EffectAnimator animator;
        QSignalSpy frames(&animator, &effects::EffectAnimator::frameChanged);
        QSignalSpy finished(&animator, &effects::EffectAnimator::finished);
        effects::EffectParams params;
        params.MainEffect = 22;
        params.MainGrain = 4;
        params.MainDelay = 0; // every step shows
        params.TransitionEnabled = true;
        params.TransitionEffect = 18;
        params.TransitionGrain = 16;
        params.TransitionDelay = 1;
        const QImage from = filled(Qt::black), to = filled(Qt::white);
        animator.start(from, to, params);
        QVERIFY(animator.isRunning());
        QCOMPARE(animator.currentFrame(), from);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!animator.isRunning());
        QCOMPARE(animator.currentFrame(), to);
        // Delay 0 lets every main step emit a frame, so the count must reach at least stepCount
        // for this size and grain. The transition can add more frames, hence >= rather than
        // equality.
        QVERIFY(frames.count() >= effects::stepCount(22, to.size(), 4));
    }

    void finishNowJumpsToTheNewPicture()
    {
        effects::EffectAnimator animator;
        QSignalSpy finished(&animator, &effects::EffectAnimator::finished);
        const QImage to = filled(Qt::white);
        animator.start(filled(Qt::black), to, slowWipe());
        // After 20 ms the slow wipe must still be running; otherwise the finishNow check below
        // would prove nothing.
        QTest::qWait(20);
        QVERIFY(animator.isRunning());
        animator.finishNow();
        QVERIFY(!animator.isRunning());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(animator.currentFrame(), to);
        // A second finishNow on an animator that has already finished must not emit finished
        // again.
        animator.finishNow();
        QCOMPARE(finished.count(), 1);
    }

    void aSecondStartFinishesTheFirst()
    {
        effects::EffectAnimator animator;
        QSignalSpy finished(&animator, &effects::EffectAnimator::finished);
        const QImage first = filled(Qt::white), second = filled(Qt::red);
        animator.start(filled(Qt::black), first, slowWipe());
        QList<QImage> shownAtFinish;
        // This lambda is connected after the first start, so it records the frame shown when the
        // second start cuts the first run short. That frame must be the first run's target.
        connect(&animator, &effects::EffectAnimator::finished, this,
                [&] { shownAtFinish.append(animator.currentFrame()); });
        animator.start(first, second, slowWipe());
        // finished is emitted synchronously inside the second start, before that call returns.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(shownAtFinish.value(0), first);
        QVERIFY(animator.isRunning());
        animator.finishNow();
        QCOMPARE(animator.currentFrame(), second);
    }

    void delaysOutsideTheirRangeNeitherHangNorOverflow()
    {
        effects::EffectAnimator animator;
        QSignalSpy finished(&animator, &effects::EffectAnimator::finished);
        effects::EffectParams params;
        params.MainEffect = 3;
        params.MainGrain = 64;
        params.MainDelay = -100; // no pause at all
        const QImage to = filled(Qt::white);
        animator.start(filled(Qt::black), to, params);
        QVERIFY(finished.wait(5000));
        // A delay of the largest int must neither overflow nor end the run early: the run is still
        // going 10 ms later, and only finishNow ends it.
        params.MainDelay = std::numeric_limits<int>::max();
        animator.start(to, filled(Qt::red), params);
        QTest::qWait(10);
        QVERIFY(animator.isRunning());
        animator.finishNow();
        // QImage equality compares size, format and pixels, so a freshly filled red image matches
        // the target.
        QCOMPARE(animator.currentFrame(), filled(Qt::red));
    }

    void noEffectShowsThePictureAtOnce()
    {
        effects::EffectAnimator animator;
        QSignalSpy finished(&animator, &effects::EffectAnimator::finished);
        effects::EffectParams params;
        params.MainEffect = 51;
        const QImage to = filled(Qt::white);
        animator.start(filled(Qt::black), to, params);
        // With effect 51, start itself completes the change: the animator is not running, finished
        // has fired once, and the new picture is shown.
        QVERIFY(!animator.isRunning());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(animator.currentFrame(), to);
    }

    void transparentColourShowsWhatLiesBehind()
    {
        effects::EffectAnimator animator;
        effects::EffectParams params;
        params.Transparent = true;
        params.TransparentColor = 0x00FF00; // green
        QImage to = filled(Qt::white);
        to.setPixel(3, 3, qRgb(0, 255, 0));
        animator.start(filled(Qt::black), to, params);
        const QImage shown = animator.currentFrame();
        // The single green pixel becomes fully transparent, alpha 0, while its white neighbour
        // keeps its opaque colour.
        QCOMPARE(qAlpha(shown.pixel(3, 3)), 0);
        QCOMPARE(shown.pixel(4, 3), qRgb(255, 255, 255));
    }
};

// A GUI-less main is enough because these tests use only QImage, timers and signals.
QTEST_GUILESS_MAIN(EffectAnimatorTest)
#include "EffectAnimatorTest.moc"
