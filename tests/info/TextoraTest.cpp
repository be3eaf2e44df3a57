/*
 * Exercises the Textora label control. Its cycle runs only while the control is shown and enabled.
 * Every way of stopping it leaves no active QTimer and no running EffectAnimator child. An
 * AnimationCycle handler may set the colour or switch animation off. The transition effect number
 * decides whether the reveal animates, the accessible name follows the caption, and
 * textora::fittedFont shrinks fonts to fit a box. ShownLabel gives each control its own window
 * with zero transition delay and an adjustable hold, so cycles come quickly. Tests that need one
 * frozen cycle pass a hold of 60000 ms.
 */
#include "Textora.h"
#include "EffectAnimator.h"
#include "TextFit.h"
#include "TextoraActivity.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kText = QStringLiteral("The Lumora Pro package contains 8 custom controls that add multimedia impact "
                                     "to your applications.  Only $399.00!");

// A shown label control in a window of its own, timed to run through cycles quickly.
struct ShownLabel {
    QWidget window;
    // Declared after window so that the parent exists when this initializer runs. The window owns
    // the label and deletes it.
    Textora* label = new Textora(&window);

    explicit ShownLabel(int holdMs = 0)
    {
        window.resize(320, 200);
        label->setGeometry(10, 10, 240, 160);
        label->setCaption(kText);
        label->setTransitionDelay(0);
        label->setHoldTime(holdMs);
    }
    void show()
    {
        window.show();
        // Cycles start only once the control is shown, so callers wait for the window to be
        // exposed before expecting any signal.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Counts pixels whose red, green and blue each lie within 39 of the wanted colour. For red, (230,
// 20, 10) counts but (200, 0, 0) does not, since 255 - 200 = 55. Converting to RGB32 first lets
// pixelColor read any grabbed format alike.
int pixelsNear(const QImage& image, QColor colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
                qAbs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

} // namespace

class TextoraTest : public QObject {
    Q_OBJECT
private slots:
    void cyclesRunWhileShownAndEnabled();
    void stoppingLeavesNothingRunning_data();
    void stoppingLeavesNothingRunning();
    void hostChoosesColourAtCycleStart();
    void hostMayStopFromItsHandler();
    void transitionEffectDrivesTheReveal_data();
    void transitionEffectDrivesTheReveal();
    void accessibleNameIsTheCaption();
    void fittedFontKeepsTextInsideItsBox_data();
    void fittedFontKeepsTextInsideItsBox();
};

void TextoraTest::cyclesRunWhileShownAndEnabled()
{
    ShownLabel shown;
    QSignalSpy cycles(shown.label, &Textora::AnimationCycle);
    QTest::qWait(20);
    QCOMPARE(cycles.count(), 0); // nothing runs before the control is shown
    shown.show();
    // Once shown, at least three cycles must arrive within three seconds.
    QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 3, 3000);
}

void TextoraTest::stoppingLeavesNothingRunning_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("whileRevealing");
    // Three ways of stopping, each taken while the text is still being revealed or while it holds,
    // give six rows.
    for (const char* how : {"AnimationEnabled false", "control hidden", "window closed"}) {
        QTest::addRow("%s while the text comes on", how) << QString::fromLatin1(how) << true;
        QTest::addRow("%s while the text holds", how) << QString::fromLatin1(how) << false;
    }
}

void TextoraTest::stoppingLeavesNothingRunning()
{
    QFETCH(QString, how);
    QFETCH(bool, whileRevealing);
    // The one-minute hold keeps the control in its first cycle, so no second cycle can start by
    // itself during the test.
    ShownLabel shown(60000);
    // A delay of 255 leaves the reveal still animating when the first signal is seen. With a delay
    // of 0 the reveal finishes, and the test waits for that.
    shown.label->setTransitionDelay(whileRevealing ? 255 : 0);
    auto* animator = shown.label->findChild<effects::EffectAnimator*>();
    QSignalSpy cycles(shown.label, &Textora::AnimationCycle);
    shown.show();
    QTRY_COMPARE(cycles.count(), 1);
    if (whileRevealing)
        QVERIFY(animator->isRunning());
    else
        QTRY_VERIFY(!animator->isRunning());
    // Something must be running before the stop, so the check after it shows that the stop itself
    // cleared it.
    QVERIFY(anythingRunning(*shown.label));

    if (how == "AnimationEnabled false")
        shown.label->setAnimationEnabled(false);
    else if (how == "control hidden")
        shown.label->hide();
    else
        shown.window.close();

    // Checked at once, with no turn of the event loop, so stopping must cancel timers and effects
    // synchronously. The 40 ms wait then confirms that no late cycle fires.
    QVERIFY(!anythingRunning(*shown.label));
    QTest::qWait(40);
    QCOMPARE(cycles.count(), 1);
}

void TextoraTest::hostChoosesColourAtCycleStart()
{
    ShownLabel shown(60000); // holds the first cycle's text for the rest of the test
    const QColor red(255, 0, 0);
    // The handler runs at the start of each cycle. The grab below must show text near pure red and
    // nothing near black, so the colour set here applies to the cycle already under way.
    connect(shown.label, &Textora::AnimationCycle, shown.label, [&] { shown.label->setDisplayColor(0x0000FF); });
    QSignalSpy cycles(shown.label, &Textora::AnimationCycle);
    auto* animator = shown.label->findChild<effects::EffectAnimator*>();
    QVERIFY(animator);
    shown.show();
    QTRY_COMPARE(cycles.count(), 1);
    // Waits for the reveal to finish, so the grab shows the text fully drawn.
    QTRY_VERIFY(!animator->isRunning());

    const QImage shownPicture = shown.label->grab().toImage();
    QVERIFY(pixelsNear(shownPicture, red) > 20);
    QCOMPARE(pixelsNear(shownPicture, Qt::black), 0);
}

void TextoraTest::hostMayStopFromItsHandler()
{
    ShownLabel shown;
    // Switches animation off from inside the control's own signal emission, and the control must
    // then be fully idle.
    connect(shown.label, &Textora::AnimationCycle, shown.label, [&] { shown.label->setAnimationEnabled(false); });
    QSignalSpy cycles(shown.label, &Textora::AnimationCycle);
    shown.show();
    QTRY_COMPARE(cycles.count(), 1);
    QVERIFY(!anythingRunning(*shown.label));
    QTest::qWait(40);
    QCOMPARE(cycles.count(), 1);
    // Switched on again, it runs again.
    QObject::disconnect(shown.label, &Textora::AnimationCycle, shown.label, nullptr);
    shown.label->setAnimationEnabled(true);
    QTRY_VERIFY(cycles.count() >= 3);
}

void TextoraTest::transitionEffectDrivesTheReveal_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("revealTakesSteps");
    // Effects 17 and 18 are still animating when the first cycle is signalled, while a number
    // outside the catalogue reveals at once.
    QTest::newRow("17 double diagonal") << 17 << true;
    QTest::newRow("18 double diagonal") << 18 << true;
    QTest::newRow("outside the catalogue") << 500 << false;
}

void TextoraTest::transitionEffectDrivesTheReveal()
{
    QFETCH(int, effect);
    QFETCH(bool, revealTakesSteps);
    ShownLabel shown(60000);
    shown.label->setTransitionDelay(255);
    shown.label->setTransitionEffect(effect);
    auto* animator = shown.label->findChild<effects::EffectAnimator*>();
    QSignalSpy cycles(shown.label, &Textora::AnimationCycle);
    shown.show();
    QTRY_COMPARE(cycles.count(), 1);
    QCOMPARE(animator->isRunning(), revealTakesSteps);
}

void TextoraTest::accessibleNameIsTheCaption()
{
    // Never shown: the accessible interface must report the caption on a control that has no
    // window.
    Textora label;
    label.setCaption(kText);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), kText);
    label.setCaption(QStringLiteral("Other"));
    // The accessible name keeps following each new caption.
    QCOMPARE(label.accessibleName(), QStringLiteral("Other"));
}

void TextoraTest::fittedFontKeepsTextInsideItsBox_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("shrinks");
    QTest::newRow("small font, roomy box") << 8.0 << QSize(400, 300) << false;
    QTest::newRow("large font, small box") << 30.0 << QSize(160, 110) << true;
    QTest::newRow("design box at a large system font") << 14.0 << QSize(161, 112) << true;
}

void TextoraTest::fittedFontKeepsTextInsideItsBox()
{
    QFETCH(double, points);
    QFETCH(QSize, box);
    QFETCH(bool, shrinks);
    QFont font;
    font.setPointSizeF(points);
    const QFont fitted = textora::fittedFont(font, kText, box);
    // Shrinking is detected as a smaller point size; a roomy box must leave the font exactly as
    // given.
    QCOMPARE(fitted.pointSizeF() < points, shrinks);
    // However small the box, the fitted size never drops below the minimum.
    QVERIFY(fitted.pointSizeF() >= textora::kMinimumPointSize);
    const QRectF needed =
        QFontMetricsF(fitted).boundingRect(QRectF(QPointF(0, 0), QSizeF(box)), textora::kBoxTextFlags, kText);
    QVERIFY2(needed.height() <= box.height(), qPrintable(QString::number(needed.height())));
}

QTEST_MAIN(TextoraTest)
#include "TextoraTest.moc"
