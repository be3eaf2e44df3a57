// The image control on a real window: a long load runs beside the window's thread, so the
// window's queued events are handled meanwhile, and the call still returns with the picture in.
#include "EffectReveal.h"
#include "Pixora.h"

#include <QPaintEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

class PixoraLoadTest : public QObject {
    Q_OBJECT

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
