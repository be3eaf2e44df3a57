/*
 * Tests the about window: its layout and texts, the colour and transition effect cycle driven by
 * the text control's AnimationCycle signal, stopping on OK, ignoring Escape, and a missing logo.
 * initTestCase saves a blue BMP into a temporary folder and points the global LogoPicturePath at
 * it before any window is built. Tests that need a shown window pass execWith a callback that ends
 * by clicking OK, then check the dialog result.
 */
#include "EffectAnimator.h"
#include "LogoPicturePath.h"
#include "Pixora.h"
#include "Textora.h"
#include "TextoraActivity.h"
#include "frmAbout.h"

#include "ModalDriver.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Pairs the display colour with the transition effect; the defaulted equality lets lists of looks
// be compared with QCOMPARE.
struct Look {
    qint32 colour;
    int effect;
    bool operator==(const Look&) const = default;
};

// Six looks in which the effect alternates 18 and 17; the seventh notification starts the table
// again at black.
const QList<Look> kExpectedCycle{
    {0x000000, 18}, // black
    {0xFF00FF, 17}, // magenta
    {0x00FFFF, 18}, // yellow
    {0x000040, 17}, // dark red
    {0xC0C0C0, 18}, // light grey
    {0x00FF00, 17}, // green
};

// Both lookups go by object name and return null if no child has that name.
Textora* orderText(frmAbout& about) { return about.findChild<Textora*>(QStringLiteral("qzOrder")); }
Pixora* logo(frmAbout& about) { return about.findChild<Pixora*>(QStringLiteral("qzAbout")); }

Look lookOf(const Textora& label) { return {label.DisplayColor(), label.TransitionEffect()}; }

} // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutAndTexts();
    void colourAndEffectFollowTheCycle_data();
    void colourAndEffectFollowTheCycle();
    void runningControlStepsThroughTheTable();
    void secondOpeningStartsAgainAtBlack();
    void okStopsTheAnimationAndHidesBothControls();
    void escapeDoesNotClose();
    void missingLogoIsLeftToTheImageControl();

private:
    QTemporaryDir media_;
};

void AboutWindowTest::initTestCase()
{
    QVERIFY(media_.isValid());
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Set before any window exists, since a window reads the path when it is built.
    LogoPicturePath = media_.filePath(QStringLiteral("LUMRA.BMP"));
    QVERIFY(picture.save(LogoPicturePath, "BMP"));
}

void AboutWindowTest::layoutAndTexts()
{
    frmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    // No close button in the title bar, and the frame is centred on the screen to within one pixel
    // on each axis.
    QVERIFY(!(about.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(about.palette().color(QPalette::Window), QColor(192, 192, 192));
    const QRect screen = about.screen()->geometry();
    QVERIFY(qAbs(about.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(about.frameGeometry().center().y() - screen.center().y()) <= 1);

    // The two outside controls stay hidden until the window is shown.
    QVERIFY(orderText(about)->isHidden());
    QVERIFY(logo(about)->isHidden());
    // The file exists, so the image control reports no error.
    QCOMPARE(logo(about)->FileName(), LogoPicturePath);
    QCOMPARE(logo(about)->ErrorCode(), short(pixora::kImageOk));

    const QString ad = orderText(about)->Caption();
    QVERIFY(ad.startsWith(QStringLiteral("The Lumora Pro package contains 8 custom controls that add multimedia "
                                         "impact to your applications.  Only $399.00!  ")));
    QVERIFY(ad.contains(QStringLiteral("555-")));
    // The accessible name carries the same text as the caption.
    QCOMPARE(orderText(about)->accessibleName(), ad);

    const auto label = [&](const char* name) { return about.findChild<QLabel*>(QLatin1String(name))->text(); };
    QCOMPARE(label("lblQzName"), QStringLiteral("LUMORA Professional Edition"));
    QCOMPARE(label("lblVersion"), QStringLiteral("Control Demo 4.0"));
    QVERIFY(label("lblTele").startsWith(QStringLiteral("TEL: ")));
    QVERIFY(label("lblFax").startsWith(QStringLiteral("FAX: ")));
    QVERIFY(label("lblInternet").startsWith(QStringLiteral("Internet - ")));
    QVERIFY(label("lblCompuserve").startsWith(QStringLiteral("CompuServe - GO ")));
    QVERIFY(!label("lblCopyright").isEmpty());

    // Every label shows its whole text, inside the window, at this screen's DPI and font.
    for (const QLabel* each : about.findChildren<QLabel*>()) {
        QVERIFY2(each->width() >= each->sizeHint().width() && each->height() >= each->sizeHint().height(),
                 qPrintable(each->objectName()));
        QVERIFY2(about.rect().contains(each->geometry()), qPrintable(each->objectName()));
    }
}

void AboutWindowTest::colourAndEffectFollowTheCycle_data()
{
    QTest::addColumn<int>("notifications");
    QTest::addColumn<qint32>("colour");
    QTest::addColumn<int>("effect");
    // With a six-entry cycle, 7 and 13 notifications wrap to the first entry, black.
    QTest::newRow("one: black") << 1 << qint32(0x000000) << 18;
    QTest::newRow("two: magenta") << 2 << qint32(0xFF00FF) << 17;
    QTest::newRow("six: green") << 6 << qint32(0x00FF00) << 17;
    QTest::newRow("seven: black again") << 7 << qint32(0x000000) << 18;
    QTest::newRow("thirteen: black again") << 13 << qint32(0x000000) << 18;
}

void AboutWindowTest::colourAndEffectFollowTheCycle()
{
    QFETCH(int, notifications);
    QFETCH(qint32, colour);
    QFETCH(int, effect);
    frmAbout about; // not shown: only the notifications sent here reach the window
    Textora* label = orderText(about);
    // Emitting the signal from the test runs the window's handler without running the animation.
    for (int i = 0; i < notifications; ++i)
        emit label->AnimationCycle();
    QCOMPARE(label->DisplayColor(), colour);
    QCOMPARE(label->TransitionEffect(), effect);
}

void AboutWindowTest::runningControlStepsThroughTheTable()
{
    frmAbout about;
    Textora* label = orderText(about);
    // Zero hold and delay make cycles arrive quickly enough to collect seven within the timeout.
    label->setHoldTime(0);
    label->setTransitionDelay(0);
    QList<Look> seen;
    // Connected after the window's own handler, so it sees what the window chose for each cycle.
    connect(label, &Textora::AnimationCycle, &about, [&] { seen.append(lookOf(*label)); });

    execWith(about, [&] {
        QVERIFY(label->isVisible());
        QVERIFY(logo(about)->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 7, 5000);
        about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });

    QCOMPARE(about.result(), int(QDialog::Accepted));
    // The first six looks follow the table, and the seventh wraps to its first entry.
    QCOMPARE(seen.mid(0, 6), kExpectedCycle);
    QCOMPARE(seen.at(6), kExpectedCycle.at(0));
}

void AboutWindowTest::secondOpeningStartsAgainAtBlack()
{
    // Two separate windows; each must start at black, so the cycle position is not carried from
    // one window to the next.
    for (int opening = 1; opening <= 2; ++opening) {
        frmAbout about;
        Textora* label = orderText(about);
        label->setHoldTime(0);
        label->setTransitionDelay(0);
        QList<Look> seen;
        connect(label, &Textora::AnimationCycle, &about, [&] { seen.append(lookOf(*label)); });
        execWith(about, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 3, 5000);
            about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        QCOMPARE(seen.first(), kExpectedCycle.first());
    }
}

void AboutWindowTest::okStopsTheAnimationAndHidesBothControls()
{
    frmAbout about;
    Textora* label = orderText(about);
    // A 20 ms delay keeps the animation running when it is checked after the first cycle.
    label->setTransitionDelay(20);
    QSignalSpy cycles(label, &Textora::AnimationCycle);
    execWith(about, [&] {
        QTRY_COMPARE(cycles.count(), 1);
        QVERIFY(anythingRunning(*label));
        about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(!about.isVisible());
    });

    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(!label->AnimationEnabled());
    QVERIFY(label->isHidden());
    QVERIFY(logo(about)->isHidden());
    QVERIFY(!anythingRunning(*label));
    // Waiting 50 ms and still counting one cycle shows nothing runs after OK.
    QTest::qWait(50);
    QCOMPARE(cycles.count(), 1);
}

void AboutWindowTest::escapeDoesNotClose()
{
    frmAbout about;
    bool stillOpen = false;
    execWith(about, [&] {
        // Escape leaves the window open; OK then closes it with Accepted.
        QTest::keyClick(&about, Qt::Key_Escape);
        stillOpen = about.isVisible();
        about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    QVERIFY(stillOpen);
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void AboutWindowTest::missingLogoIsLeftToTheImageControl()
{
    const QString shipped = LogoPicturePath;
    // Swapped only around construction and restored at once, so later tests use the real file; the
    // error code shows the path was read when the window was built.
    LogoPicturePath = media_.filePath(QStringLiteral("missing.bmp"));
    frmAbout about;
    LogoPicturePath = shipped;
    QVERIFY(logo(about)->ErrorCode() != pixora::kImageOk);
    QList<QWidget*> othersShown;
    execWith(about, [&] {
        // No other top-level window may be visible, so the missing file does not raise a separate
        // message window.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &about && window->isVisible())
                othersShown.append(window);
        about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    QVERIFY(othersShown.isEmpty());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
