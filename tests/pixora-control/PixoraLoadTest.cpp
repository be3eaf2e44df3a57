// The image control on a real window: a long load runs beside the window's thread, so the
// window's queued events are handled meanwhile, and the call still returns with the picture in.
#include "Pixora.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
};

QTEST_MAIN(PixoraLoadTest)
#include "PixoraLoadTest.moc"
