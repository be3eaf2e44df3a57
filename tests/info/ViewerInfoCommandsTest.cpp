/*
 * Drives the main viewer frmPixoDemo through its About and Information menu actions. init builds
 * and maximises a fresh viewer for each row, and cleanup destroys it. A row may first load a
 * generated bitmap through mnuOpen, answering the file dialog with answerNextOpenDialog.
 * answerNextModal is then armed for the expected dialog class, so its callback records the Pixo
 * control's visibility and clicks that dialog's OK button.
 */
#include "ModalDriver.h"
#include "Pixora.h"
#include "frmPixoDemo.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The viewer opens the About and Information windows with its image hidden, and brings the image back
// afterwards only if it was showing.
class ViewerInfoCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void imageHiddenWhileOpen_data();
    void imageHiddenWhileOpen();

private:
    std::unique_ptr<frmPixoDemo> window_;
    // One temporary directory serves the whole test object, and each image row rewrites the same
    // picture.bmp in it.
    QTemporaryDir dir_;
};

void ViewerInfoCommandsTest::init()
{
    window_ = std::make_unique<frmPixoDemo>();
    window_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void ViewerInfoCommandsTest::cleanup() { window_.reset(); }

void ViewerInfoCommandsTest::imageHiddenWhileOpen_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("okButton");
    QTest::addColumn<bool>("imageShown");
    // Both dialogs, each with and without a loaded image, give four rows.
    for (bool shown : {true, false}) {
        const char* state = shown ? "image shown" : "no image";
        QTest::addRow("About, %s", state) << "mnuAbout"
                                          << "frmAbout"
                                          << "cmdOK" << shown;
        QTest::addRow("Info, %s", state) << "mnuInfo"
                                         << "frmInfo"
                                         << "Command1" << shown;
    }
}

void ViewerInfoCommandsTest::imageHiddenWhileOpen()
{
    QFETCH(QString, command);
    QFETCH(QString, windowClass);
    QFETCH(QString, okButton);
    QFETCH(bool, imageShown);
    auto* pixo = window_->findChild<Pixora*>(QStringLiteral("Pixo"));
    QVERIFY(pixo);
    if (imageShown) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = dir_.filePath(QStringLiteral("picture.bmp"));
        QVERIFY(picture.save(path));
        answerNextOpenDialog(path);
        window_->findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
    }
    QTRY_COMPARE(pixo->isVisible(), imageShown);

    bool opened = false;
    // Starts true, so if the callback never runs, the hidden check fails instead of passing by
    // default.
    bool imageVisibleWhileOpen = true;
    const QByteArray className = windowClass.toLatin1();
    answerNextModal(
        [&](QWidget* modal) {
            opened = true;
            imageVisibleWhileOpen = pixo->isVisible();
            modal->findChild<QPushButton*>(okButton)->click();
        },
        className.constData());
    // trigger returns only after the dialog has closed, by which point the callback has recorded
    // what it saw.
    window_->findChild<QAction*>(command)->trigger();

    QVERIFY(opened);
    QVERIFY(!imageVisibleWhileOpen);
    QCOMPARE(pixo->isVisible(), imageShown);
}

QTEST_MAIN(ViewerInfoCommandsTest)
#include "ViewerInfoCommandsTest.moc"
