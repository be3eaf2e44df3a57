/*
 * Tests the crop dialog on a Pixora control holding a 640 × 480 picture, which is written once
 * into a temporary folder. The dialog shows the picture's size and the control's crop values in
 * two entries. When OK is pressed, each entry is read as a leading number and checked against that
 * size. If both values are inside, they are stored and the dialog closes. If not, a critical
 * message appears and the dialog stays open with the entries untouched and the control's crop left
 * at 0. pressOk drives this path and answers the message box so its modal loop returns.
 */
#include "DialogTestHelpers.h"
#include "Pixora.h"
#include "frmCrop.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class CropDialogTest : public QObject {
    Q_OBJECT
private:
    // The folder is a member of the test object, so the picture stays on disk for every test in
    // the class.
    QTemporaryDir folder_;
    QString picture_; // 640 × 480

    // Types the two entries and presses OK; returns the message shown, if any.
    SeenMessage pressOk(frmCrop& dialog, const QString& x, const QString& y)
    {
        dialog.txtX->setText(x);
        dialog.txtY->setText(y);
        SeenMessage seen;
        // The answer is queued before the click, because the click does not return until the
        // message box's own loop has ended.
        answerNextMessage(seen);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        // This lets the queued answer run now even when no box appeared; otherwise it would fire
        // later, still holding a reference to a local that no longer exists.
        QCoreApplication::processEvents();
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        picture_ = folder_.filePath("picture.png");
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture_));
    }

    void windowAndControls()
    {
        Pixora pixo;
        frmCrop dialog(&pixo);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Crop"));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        const struct {
            QLabel* label;
            const char* caption;
            double left, top, width, height;
        } labels[] = {
            {dialog.Label1, "Crop X", 1080, 600, 735, 255},       {dialog.Label2, "Crop Y", 1080, 960, 735, 255},
            {dialog.Label5, "Image Width", 720, 1560, 1095, 375}, {dialog.Label6, "Image Height", 600, 1920, 1215, 255},
            {dialog.lblImgWidth, "0", 1920, 1560, 855, 255},      {dialog.lblImgHeight, "0", 1920, 1920, 855, 255}};
        for (const auto& l : labels) {
            QCOMPARE(l.label->text(), QString::fromLatin1(l.caption));
            QVERIFY(placedAt(l.label, l.left, l.top, l.width, l.height));
        }
        QCOMPARE(dialog.lblImgWidth->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(placedAt(dialog.txtX, 1920, 480, 975, 375));
        QVERIFY(placedAt(dialog.txtY, 1920, 840, 975, 375));
        QVERIFY(placedAt(dialog.cmdOK, 360, 2520, 1455, 495));
        QVERIFY(placedAt(dialog.cmdCancel, 2160, 2520, 1455, 495));
        QCOMPARE(dialog.cmdCancel->text(), QStringLiteral("Cancel"));
        // Tab runs from the X entry through Y to OK and then Cancel, and the X entry has the focus
        // when the dialog opens.
        QCOMPARE(tabChain(dialog.txtX, 4), QStringList({"txtX", "txtY", "cmdOK", "cmdCancel"}));
        QVERIFY(showActive(dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.txtX);
    }

    void showsTheSizeAndCurrentCrop()
    {
        Pixora pixo;
        pixo.setFileName(picture_);
        QCOMPARE(pixo.ErrorCode(), short(pixora::kImageOk));
        pixo.setCropX(QStringLiteral("12"));
        pixo.setCropY(QStringLiteral("34"));
        // The picture is loaded again after the crop is set, and the dialog then shows the cropped
        // size, 640 − 12 = 628 and 480 − 34 = 446, while the entries show the crop values
        // themselves.
        pixo.setFileName(picture_);
        frmCrop dialog(&pixo);
        QCOMPARE(dialog.lblImgWidth->text(), QStringLiteral("628"));
        QCOMPARE(dialog.lblImgHeight->text(), QStringLiteral("446"));
        QCOMPARE(dialog.txtX->text(), QStringLiteral("12"));
        QCOMPARE(dialog.txtY->text(), QStringLiteral("34"));
    }

    void rangeCheck_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("storedX");
        QTest::addColumn<int>("storedY");
        // Accepted values run from 0 to one less than the picture's size, so 639 and 479 pass
        // while 640 and 480 fail. Each entry is read as a leading number: trailing letters and
        // spaces are dropped, an empty entry counts as 0, and &H marks a hexadecimal number, so
        // &H10 is 16 and &H280 is 640.
        QTest::newRow("last column and row") << "639"
                                             << "479" << true << 639 << 479;
        QTest::newRow("origin") << "0"
                                << "0" << true << 0 << 0;
        QTest::newRow("empty boxes read as 0") << ""
                                               << "" << true << 0 << 0;
        QTest::newRow("number followed by letters") << "5abc"
                                                    << " 7 " << true << 5 << 7;
        QTest::newRow("hexadecimal inside") << "&H10"
                                            << "1" << true << 16 << 1;
        QTest::newRow("x one past the edge") << "640"
                                             << "0" << false << 0 << 0;
        QTest::newRow("y one past the edge") << "0"
                                             << "480" << false << 0 << 0;
        QTest::newRow("negative x") << "-1"
                                    << "0" << false << 0 << 0;
        // A fractional negative is still below 0, so it is rejected.
        QTest::newRow("negative y") << "3"
                                    << "-0.5" << false << 0 << 0;
        QTest::newRow("hexadecimal past the edge") << "&H280"
                                                   << "1" << false << 0 << 0;
    }
    void rangeCheck()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(bool, accepted);
        QFETCH(int, storedX);
        QFETCH(int, storedY);
        Pixora pixo;
        pixo.setFileName(picture_);
        frmCrop dialog(&pixo);
        QVERIFY(showActive(dialog));
        const SeenMessage seen = pressOk(dialog, x, y);
        QCOMPARE(seen.shown, !accepted);
        // An accepted pair closes the dialog. A rejected pair leaves the dialog open and the
        // control's crop at 0.
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(pixo.CropX(), storedX);
        QCOMPARE(pixo.CropY(), storedY);
        if (accepted)
            return;
        QCOMPARE(seen.text, QStringLiteral("Error Crop parameters are out of range!"));
        QCOMPARE(seen.title, QStringLiteral("Crop Image"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        // Entries kept for correction.
        QCOMPARE(dialog.txtX->text(), x);
        QCOMPARE(dialog.txtY->text(), y);
    }

    void withoutAPictureEveryEntryIsRejected()
    {
        Pixora pixo;
        frmCrop dialog(&pixo);
        QVERIFY(showActive(dialog));
        // With no picture loaded, the size shown is 0, so even 0 is not below it and is refused.
        QVERIFY(pressOk(dialog, "0", "0").shown);
        QVERIFY(dialog.isVisible());
    }

    void correctingAfterARejectionAndCancelling()
    {
        Pixora pixo;
        pixo.setFileName(picture_);
        frmCrop dialog(&pixo);
        QVERIFY(showActive(dialog));
        // Each rejection keeps the dialog open for another try; Cancel then closes it as rejected
        // and writes nothing.
        QVERIFY(pressOk(dialog, "700", "1").shown);
        QVERIFY(pressOk(dialog, "1", "900").shown);
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(pixo.CropX(), 0);
        QCOMPARE(pixo.CropY(), 0);
    }

    void limitsAreTheSizeShownWhenOpened()
    {
        Pixora pixo;
        pixo.setFileName(picture_);
        frmCrop dialog(&pixo);
        QVERIFY(showActive(dialog));
        // The control's picture changes while the window is open; the check keeps to 640 × 480.
        pixo.setRotation(1);
        pixo.setFileName(picture_);
        // Rotation 1 is the 90-degree choice, which would make the picture 480 wide and put 639
        // past the edge. The value passes because the limits were read when the dialog was built.
        QVERIFY(!pressOk(dialog, "639", "0").shown);
        QCOMPARE(pixo.CropX(), 639);
    }
};

int runCropDialogTests(int argc, char** argv)
{
    CropDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CropDialogTest.moc"
