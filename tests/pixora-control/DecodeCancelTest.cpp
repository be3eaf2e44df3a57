// A load that is abandoned stops its decoder at the next row or band: each decoder with a row loop polls the
// cancellation, and reports its rows top first while they come, so a first view can show them.
#include "DecodeWatch.h"
#include "ImageDecoder.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kSidePx = 1536; // many bands of rows for each decoder

QImage gradientPicture()
{
    QImage picture(kSidePx, kSidePx, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, kSidePx, kSidePx);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

} // namespace

class DecodeCancelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    void decoders_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("JPEG") << "jpg";
        QTest::newRow("PNG") << "png";
        QTest::newRow("TIFF") << "tif";
    }

    void decoders()
    {
        QFETCH(QString, format);
        const QString path = folder_.filePath("gradient." + format);
        QVERIFY(gradientPicture().save(path));

        // Watched to the end, the rows come top first and all of them.
        QList<int> rowsSeen;
        pixora::DecodeWatch watch;
        watch.rowsDone = [&rowsSeen](const QImage& picture, int rows) {
            QCOMPARE(picture.height(), kSidePx);
            rowsSeen << rows;
        };
        {
            const pixora::WatchedDecode watched(watch);
            QCOMPARE(pixora::decodeImageFile(path).errorCode, int(pixora::kImageOk));
        }
        QVERIFY(rowsSeen.size() > 1);
        QVERIFY(std::is_sorted(rowsSeen.begin(), rowsSeen.end()));
        QCOMPARE(rowsSeen.last(), kSidePx);

        // Cancelled at the first rows, the decoder reports no more and fails; its picture is never shown.
        QList<int> rowsBeforeStop;
        pixora::DecodeWatch cancelling;
        cancelling.rowsDone = [&](const QImage&, int rows) {
            rowsBeforeStop << rows;
            cancelling.cancel();
        };
        {
            const pixora::WatchedDecode watched(cancelling);
            QVERIFY(pixora::decodeImageFile(path).errorCode != pixora::kImageOk);
        }
        QCOMPARE(rowsBeforeStop.size(), 1);
        QVERIFY(rowsBeforeStop.first() < kSidePx);
    }

    void decodesWithoutAWatchAsBefore()
    {
        const QString path = folder_.filePath("plain.png");
        QVERIFY(gradientPicture().save(path));
        QCOMPARE(pixora::decodeImageFile(path).image.height(), kSidePx);
    }

private:
    QTemporaryDir folder_;
};

QTEST_MAIN(DecodeCancelTest)
#include "DecodeCancelTest.moc"
