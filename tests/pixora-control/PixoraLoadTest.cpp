// The image control on a real window: a long load runs beside the window's thread, so the
// window's queued events are handled meanwhile, and the call still returns with the picture in; quitting,
// closing the window or deleting the control during the wait ends it with the worker stopped, and the rows
// decoded first are shown before the load ends; a picture larger than the window is revealed over what it shows.
#include "DecodeWatch.h"
#include "EffectReveal.h"
#include "FirstViewSpy.h"
#include "LargePictureFiles.h"
#include "LoadBesideWindow.h"
#include "Pixora.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kHugeSidePx = 16384;

// Runs `during` from the event loop while `load` waits in it, inside the application's own loop, as a
// program's handler would: quitting must end both loops.
void runInApplicationLoop(const std::function<void()>& load, const std::function<void()>& during)
{
    QTimer::singleShot(0, qApp, [&] {
        QTimer::singleShot(0, qApp, during);
        load();
        QCoreApplication::exit(0); // when nothing quit meanwhile
    });
    QCoreApplication::exec();
}

} // namespace

class PixoraLoadTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString hugePng_;

    // Written when first needed: 16384 x 16384 takes seconds to write and a gigabyte to hold decoded.
    QString hugePng()
    {
        if (hugePng_.isEmpty()) {
            hugePng_ = folder_.filePath("huge.png");
            if (!writeLargePng(hugePng_, kHugeSidePx, kHugeSidePx))
                qFatal("cannot write %s", qPrintable(hugePng_));
        }
        return hugePng_;
    }

    QString smallPng()
    {
        const QString path = folder_.filePath("small.png");
        if (!QFile::exists(path) && !writeLargePng(path, 64, 48))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void windowEventsRunWhileAPictureIsReduced()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("noise.bmp");
        QImage noise(2000, 1500, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(noise.scanLine(y));
            QRandomGenerator(quint32(y)).fillRange(row, noise.width());
        }
        QVERIFY(noise.save(path));

        Pixora control;
        control.resize(200, 150);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        control.setPaletteType(0); // an optimised palette with Floyd-Steinberg: the slowest load there is
        control.setDitherType(1);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(0);
        control.setFileName(path);
        timer.stop();

        QCOMPARE(int(control.ErrorCode()), 0);
        QCOMPARE(int(control.ImageWidth()), 2000);
        QVERIFY(ticks > 0);
    }

    // A picture far larger than the window is revealed over the part the window shows, and no more: frames of
    // the picture's size would cost seconds and gigabytes on the window's thread. Loaded while shown, and loaded
    // while hidden and then shown (as the viewer does).
    void theEffectAnimatesOnlyWhatTheWindowShows_data()
    {
        QTest::addColumn<bool>("loadWhileHidden");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden, then shown") << true;
    }
    void theEffectAnimatesOnlyWhatTheWindowShows()
    {
        QFETCH(bool, loadWhileHidden);
        QTemporaryDir folder;
        const QString path = folder.filePath("large.png");
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.setPixel(5, 5, qRgb(255, 255, 0));
        QVERIFY(picture.save(path));

        QWidget window;
        window.resize(320, 200);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::red);
        window.setPalette(palette);
        auto* control = new Pixora(&window);
        control->setGeometry(20, 10, 100, 100);
        control->setSizeMode(Pixora::kSizeNatural);
        control->setEffectsEnabled(true);
        control->setMainEffect(1);
        control->setMainGrain(1);
        control->setMainDelay(1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (loadWhileHidden)
            control->hide();
        control->setFileName(path);
        if (loadWhileHidden)
            control->show();

        auto* reveal = control->findChild<EffectReveal*>();
        QVERIFY(reveal && control->effectRunning());
        QCOMPARE(control->size(), QSize(3000, 2000));
        QCOMPARE(reveal->area(), QRect(0, 0, 300, 190));
        const QImage first = reveal->currentFrame();
        QCOMPARE(first.size(), QSize(300, 190));
        QCOMPARE(first.pixel(50, 50), qRgb(255, 0, 0)); // starts from what the window showed there
        reveal->stop();
        const QImage last = reveal->currentFrame();
        QCOMPARE(last.size(), QSize(300, 190));
        QCOMPARE(last.pixel(5, 5), qRgb(255, 255, 0));
        QCOMPARE(last.pixel(50, 50), qRgb(0, 0, 255));
    }

    // Each step of a wipe repaints the band it moved over, not the whole control.
    void aStepRepaintsOnlyWhatItChanged()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("wide.png");
        QImage picture(640, 120, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(path));

        Pixora control;
        control.resize(640, 120);
        control.setEffectsEnabled(true);
        control.setMainEffect(1); // left to right
        control.setMainGrain(1);
        control.setMainDelay(0); // every step shows
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        PaintedAreas painted;
        control.installEventFilter(&painted);
        control.setFileName(path);
        QTRY_VERIFY_WITH_TIMEOUT(!control.effectRunning(), 60000);
        control.removeEventFilter(&painted);

        const auto narrow = std::count_if(painted.widths.begin(), painted.widths.end(), [](int w) { return w <= 128; });
        QVERIFY2(painted.widths.size() > 10 && narrow > qsizetype(painted.widths.size()) / 2,
                 qPrintable(QStringLiteral("%1 of %2 repaints narrow").arg(narrow).arg(painted.widths.size())));
    }

    // The order, on a load that cannot end by itself: it stops only when told to, so the wait ending
    // shows that the worker was told and stopped.
    void aWaitEndsWithTheWorkerStopped_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("abandoned by a handler") << false;
        QTest::newRow("application quits") << true;
    }

    void aWaitEndsWithTheWorkerStopped()
    {
        QFETCH(bool, quit);
        QSemaphore neverOpened;
        bool stoppedWhenTold = false;
        pixora::LoadBesideWindow loading([&] {
            while (!pixora::decodeCancelled())
                neverOpened.tryAcquire(1, 1);
            stoppedWhenTold = true;
            return pixora::decodeFailure(pixora::kImageUnreadable);
        });
        std::optional<pixora::DecodeResult> result = pixora::DecodeResult{};
        runInApplicationLoop([&] { result = loading.run(); },
                             [&] {
                                 if (quit)
                                     QCoreApplication::quit();
                                 else
                                     loading.abandon();
                             });
        QVERIFY(stoppedWhenTold);
        QVERIFY(!result); // the dropped result is not handed out
    }

    // Stretched, a JPEG is shown reduced while its full decode runs: here a load held until it is shown.
    void reducedJpegShownWhileTheFullDecodeRuns()
    {
        const QString path = folder_.filePath("reduced.jpg");
        QVERIFY(writeLargeJpeg(path, 2400, 1600));
        QSemaphore reducedShown;
        pixora::LoadBesideWindow loading(
            [&reducedShown] {
                // A bound only for a failure: the reduced picture of this file comes in a fraction of it.
                reducedShown.tryAcquire(1, 60000);
                return pixora::decodeFailure(pixora::kImageUnreadable);
            },
            path);
        QSize shownSize;
        loading.showReducedFirst(QSize(320, 240), [&](const QImage& reduced) {
            shownSize = reduced.size();
            reducedShown.release();
        });
        QVERIFY(loading.run());
        QCOMPARE(shownSize, QSize(600, 400)); // a quarter: an eighth would be narrower than asked
    }

    void quittingDuringAHugeLoad()
    {
        Pixora control;
        control.resize(300, 200);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        bool returned = false;
        runInApplicationLoop(
            [&] {
                control.setFileName(hugePng());
                returned = true;
            },
            [] { QCoreApplication::quit(); });
        QVERIFY(returned);
        QVERIFY(control.picture().isNull());
        QCOMPARE(int(control.ErrorCode()), 0);

        // After the quit the control loads as before.
        control.setFileName(smallPng());
        QCOMPARE(int(control.ErrorCode()), 0);
        QCOMPARE(int(control.ImageWidth()), 64);
    }

    // A handler that runs during the wait frees the control, alone or with its window, or closes a window
    // that frees itself on close: the setter returns without touching what is gone.
    void freedOrClosedDuringAHugeLoad_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("control deleted") << 0;
        QTest::newRow("window deleted") << 1;
        QTest::newRow("window closed, deleting itself") << 2;
    }

    void freedOrClosedDuringAHugeLoad()
    {
        QFETCH(int, what);
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(300, 200);
        const QPointer<Pixora> control = new Pixora(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QPointer<QWidget> windowAlive = window;
        QTimer::singleShot(0, window, [&] {
            if (what == 0)
                delete control.data();
            else if (what == 1)
                delete window;
            else
                window->close();
        });
        control->setFileName(hugePng());
        if (what == 2) {
            QVERIFY(control->picture().isNull()); // abandoned with its window: nobody sees it
            QTRY_VERIFY(!windowAlive);            // freed as the window asked, once back in the event loop
        } else {
            QVERIFY(!control);
        }
        delete windowAlive.data();
    }

    // The rows decoded first reach the window before the load ends, drawn from the top-left corner of the
    // area the hidden control lies in (stretched, the top rows alone are not shown). Once the setter returns,
    // the first view is gone and the control shows the whole picture itself.
    void firstViewShownBeforeTheLoadEnds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("sizeMode");
        QTest::addColumn<int>("firstViews");
        QTest::newRow("PNG at natural size") << "png" << int(Pixora::kSizeNatural) << 1;
        QTest::newRow("JPEG at natural size") << "jpg" << int(Pixora::kSizeNatural) << 1;
        QTest::newRow("PNG stretched: no reduced decode") << "png" << int(Pixora::kSizeStretch) << 0;
    }

    void firstViewShownBeforeTheLoadEnds()
    {
        QFETCH(QString, file);
        QFETCH(int, sizeMode);
        QFETCH(int, firstViews);
        const QString path = folder_.filePath("medium." + file);
        if (!QFile::exists(path))
            QVERIFY(file == "png" ? writeLargePng(path, 2400, 1600) : writeLargeJpeg(path, 2400, 1600));
        QWidget window;
        window.resize(320, 240);
        auto* control = new Pixora(&window);
        control->setSizeMode(sizeMode);
        control->hide(); // as the viewer hides it for a load
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        int firstViewsShown = 0;
        FirstViewSpy spy(&firstViewsShown);
        qApp->installEventFilter(&spy);
        control->setFileName(path);
        qApp->removeEventFilter(&spy);

        QCOMPARE(int(control->ErrorCode()), 0);
        QCOMPARE(int(control->ImageWidth()), 2400);
        QCOMPARE(firstViewsShown, firstViews);
        QCOMPARE(window.findChildren<QWidget*>().size(), 1); // the first view is gone with the load
    }

private:
    struct PaintedAreas : QObject {
        std::vector<int> widths;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                widths.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect().width());
            return QObject::eventFilter(watched, event);
        }
    };
};

QTEST_MAIN(PixoraLoadTest)
#include "PixoraLoadTest.moc"
